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

}  // namespace
}  // namespace zu::test
