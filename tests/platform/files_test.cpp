// CP866 file names at the host file system.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/files.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using Files = PlatformTest;

TEST_F(Files, Cp866NamesAreUtf8OnTheHost) {
  FILE* file = OpenFile("Снимок.tif"_cp, "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("II*", file);
  std::fclose(file);
  EXPECT_TRUE(std::filesystem::exists("Снимок.tif"));
  EXPECT_EQ(ReadFile("Снимок.tif"), "II*");
  EXPECT_EQ(ProgramPath("Снимок.tif"), std::string("Снимок.tif"_cp));
  EXPECT_EQ(ProgramPath("ünï.tif"), "?n?.tif");
  EXPECT_EQ(OpenFile("нет.prm"_cp, "rb"), nullptr);
}

// A name that CP866 cannot show reaches the program with "?" for what it lacks.
TEST_F(Files, NamesWithQuestionMarksFindTheFilesTheyStandFor) {
  std::filesystem::create_directory("日本");
  for (const char* name : {"日本.tif", "日本/снимок.tif", "ü.tif", "ö.tif", "a?.tif"})
    WriteFile(name, name);
  const std::string absolute = std::filesystem::current_path().string();
  struct Case {
    std::string shown, host;
  };
  const Case cases[] = {
      {"??.tif", "日本.tif"},
      {"\?\?/снимок.tif"_cp, "日本/снимок.tif"},
      {ProgramPath(absolute) + "/??.tif", absolute + "/日本.tif"},
      {"?.tif", "ö.tif"},    // of several alike, the first in byte order
      {"a?.tif", "a?.tif"},  // the plain name exists
      {"b?.tif", "b?.tif"},  // nothing matches: the plain name
      {"\?\?/?.tif", "\?\?/?.tif"},  // the directory is found, its file is not
  };
  for (const Case& c : cases) EXPECT_EQ(ExistingHostPath(c.shown.c_str()), c.host) << c.host;

  EXPECT_EQ(OpenFile("??.tif", "rb"), nullptr);
  FILE* file = OpenExistingFile("??.tif", "rb");
  ASSERT_NE(file, nullptr);
  char bytes[16] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), std::strlen("日本.tif"));
  std::fclose(file);
  EXPECT_STREQ(bytes, "日本.tif");
}

// Removal takes a file, or a link as a name; a directory, even an empty one, is left alone.
TEST_F(Files, RemovingAHostFileLeavesDirectoriesAndLinkTargetsAlone) {
  namespace fs = std::filesystem;
  WriteFile("снимок.tif", "II*");
  WriteFile("target", "target");
  fs::create_symlink("target", "link");
  fs::create_directory("empty");
  struct {
    const char* name;
    bool removed;
  } const cases[] = {{"снимок.tif", true}, {"link", true}, {"empty", false}, {"missing", false}};
  for (const auto& c : cases) EXPECT_EQ(RemoveHostFile(c.name), c.removed) << c.name;
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"empty", "target"}));
}

// Links are followed to what they name; only a plain file counts, open or by its name.
TEST_F(Files, OnlyAPlainFileIsARegularFile) {
  namespace fs = std::filesystem;
  WriteFile("file", "x");
  fs::create_directory("dir");
  fs::create_symlink("file", "to-file");
  fs::create_symlink("dir", "to-dir");
  fs::create_symlink("missing", "dangling");
  struct {
    const char* name;
    bool regular;
  } const cases[] = {{"file", true},    {"to-file", true},   {"dir", false},
                     {"to-dir", false}, {"dangling", false}, {"missing", false},
                     {"/dev/null", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsRegularHostFile(c.name), c.regular) << c.name;
    FILE* file = std::fopen(c.name, "rb");
    if (file == nullptr) continue;
    EXPECT_EQ(IsRegularFile(file), c.regular) << c.name << " open";
    std::fclose(file);
  }
}

// The calls under a stream go by the descriptor: what the stream has buffered or where it
// stands does not matter, and a read that the file cannot fill fails.
TEST_F(Files, ReadsAndWritesAtOffsetsPassTheStreamBy) {
  FILE* file = std::fopen("data", "w+b");
  ASSERT_NE(file, nullptr);
  const std::string bytes = "0123456789";
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  ASSERT_TRUE(WriteAt(file, data, bytes.size(), 4));
  std::fputc('s', file);  // buffered in the stream, not in the file yet
  uint8_t read[4] = {};
  ASSERT_TRUE(ReadAt(file, read, sizeof read, 8));
  EXPECT_EQ(std::string(read, read + sizeof read), "4567");
  EXPECT_FALSE(ReadAt(file, read, sizeof read, 12));  // two bytes are left there
  EXPECT_FALSE(ReadAt(file, read, 1, 14));            // none are
  std::fclose(file);
  EXPECT_EQ(ReadFile("data"), std::string("s\0\0\0", 4) + bytes);
}

// The parts follow each other from the descriptor's position on; empty ones are passed over.
TEST_F(Files, GatheredPartsFollowEachOtherInTheFile) {
  FILE* file = std::fopen("data", "wb");
  ASSERT_NE(file, nullptr);
  const std::string head = "head", body(100000, 'b');
  const std::vector<std::span<const uint8_t>> parts = {
      {reinterpret_cast<const uint8_t*>(head.data()), head.size()},
      {},
      {reinterpret_cast<const uint8_t*>(body.data()), body.size()},
  };
  ASSERT_TRUE(WriteGathered(file, parts));
  ASSERT_TRUE(WriteGathered(file, std::span(parts).first(1)));
  EXPECT_TRUE(WriteGathered(file, std::span(parts).subspan(1, 1)));  // nothing to write
  std::fclose(file);
  EXPECT_EQ(ReadFile("data"), head + body + head);
}

}  // namespace
}  // namespace zu::test
