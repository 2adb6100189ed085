// CP866 file names at the host file system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "child_process.h"
#include "platform/files.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using Files = PlatformTest;

TEST_F(Files, Cp866NamesAreUtf8OnTheHost) {
  FILE* file = std::fopen(HostPath("Снимок.tif"_cp).c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("II*", file);
  std::fclose(file);
  EXPECT_TRUE(std::filesystem::exists("Снимок.tif"));
  EXPECT_EQ(ReadFile("Снимок.tif"), "II*");
  EXPECT_EQ(ProgramPath("Снимок.tif"), std::string("Снимок.tif"_cp));
  EXPECT_EQ(ProgramPath("ünï.tif"), "?n?.tif");
  EXPECT_EQ(OpenFile("нет.prm"_cp), nullptr);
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

  EXPECT_EQ(OpenFile("??.tif"), nullptr);
  FILE* file = OpenExistingFile("??.tif");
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

// Runs `body` in a child: an open that waits fails the test instead of holding it.
int WithinTime(const std::function<int()>& body) { return WaitForExit(RunInChild(body), 5000); }

std::string Contents(FILE* file) {
  std::string bytes;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  return bytes;
}

// Links are followed to what they name; only a plain file counts, by its name or opened. An
// open of anything else comes back at once: a FIFO with no writer never holds it, a device that
// never ends is never read.
TEST_F(Files, OnlyAPlainFileIsARegularFileAndOpens) {
  namespace fs = std::filesystem;
  WriteFile("file", "x");
  fs::create_directory("dir");
  fs::create_symlink("file", "to-file");
  fs::create_symlink("dir", "to-dir");
  fs::create_symlink("missing", "dangling");
  fs::create_symlink("/dev/zero", "to-zero");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  struct {
    const char* name;
    bool regular;
    int error;  // errno of a refused open
  } const cases[] = {{"file", true, 0},         {"to-file", true, 0},
                     {"dir", false, EISDIR},    {"to-dir", false, EISDIR},
                     {"dangling", false, ENOENT}, {"missing", false, ENOENT},
                     {"/dev/null", false, ENXIO}, {"to-zero", false, ENXIO},
                     {"fifo", false, ENXIO}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsRegularHostFile(c.name), c.regular) << c.name;
    EXPECT_EQ(WithinTime([&c] {
                FILE* file = OpenFile(c.name);
                if (file == nullptr) return errno == c.error && !c.regular ? 0 : 1;
                const bool read = Contents(file) == "x";
                std::fclose(file);
                return read && c.regular ? 0 : 2;
              }),
              0)
        << c.name;
  }
}

// A program file is read whole into memory, up to the largest file of its kind.
TEST_F(Files, BoundedFilesAreReadWholeOrRefused) {
  std::filesystem::create_symlink("/dev/zero", "endless");
  WriteFile("empty", "");
  WriteFile("full", std::string(100, 'a'));
  WriteFile("over", std::string(101, 'a'));
  struct {
    const char* name;
    const char* holds;  // null: refused
    int error;
  } const cases[] = {{"empty", "", 0},
                     {"full", "", 0},
                     {"over", nullptr, EFBIG},
                     {"endless", nullptr, ENXIO},
                     {"missing", nullptr, ENOENT}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithinTime([&c] {
                FILE* file = OpenBoundedFile(c.name, 100);
                if (file == nullptr) return c.holds == nullptr && errno == c.error ? 0 : 1;
                const std::string bytes = Contents(file);
                std::fclose(file);
                return c.holds != nullptr && bytes == ReadFile(c.name) ? 0 : 2;
              }),
              0)
        << c.name;
  }
}

// What the user names on the command line may be a pipe: read whole, whether it has a writer
// or not; anything else that is no file is refused with a reason.
TEST_F(Files, NamedInputsArePlainFilesOrPipesReadWhole) {
  WriteFile("file", "plain");
  std::filesystem::create_directory("dir");
  ASSERT_EQ(mkfifo("idle", 0600), 0);    // a FIFO nobody writes: an empty file
  ASSERT_EQ(mkfifo("written", 0600), 0);  // one a writer fills and closes
  int anonymous[2];
  ASSERT_EQ(pipe(anonymous), 0);  // as <(...) hands it over: /dev/fd/N
  ASSERT_EQ(write(anonymous[1], "through", 7), 7);
  close(anonymous[1]);
  const std::string proc = "/proc/self/fd/" + std::to_string(anonymous[0]);
  const pid_t writer = RunInChild([] {
    const int fd = open("written", O_WRONLY);  // waits for the reader below
    const std::string bytes(200000, 'w');       // more than a pipe holds at once
    const bool sent = fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return sent && close(fd) == 0 ? 0 : 1;
  });
  struct {
    std::string name;
    const char* why;     // null: read
    std::string holds;
  } const cases[] = {{"file", nullptr, "plain"},
                     {"idle", nullptr, ""},
                     {"written", nullptr, std::string(200000, 'w')},
                     {proc, nullptr, "through"},
                     {"dir", kNotRegularFile, ""},
                     {"/dev/zero", kNotRegularFile, ""},
                     {"missing", "No such file or directory", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithinTime([&c] {
                std::string readFrom, why;
                FILE* file = OpenNamedInput(c.name, readFrom, why);
                if (file == nullptr) return c.why != nullptr && why == c.why ? 0 : 1;
                // The bytes can be read again by the name given for them, as a decoder would.
                const std::string again = ReadFile(readFrom);
                const bool read = Contents(file) == c.holds && again == c.holds;
                std::fclose(file);
                return c.why == nullptr && read ? 0 : 2;
              }),
              0)
        << c.name;
  }
  EXPECT_EQ(WaitForExit(writer, 5000), 0);
  close(anonymous[0]);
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
