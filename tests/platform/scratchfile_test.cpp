// The scratch file: made new, for its owner alone, and removed only while its name is its own.
#include "platform/scratchfile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

using ScratchFile = PlatformTest;

TEST_F(ScratchFile, AStaleFileUnderTheNameGivesWayToANewOneForTheOwnerAlone) {
  WriteFile("scratch", "stale");
  FILE* file = CreateScratchFile("scratch");
  ASSERT_NE(file, nullptr);
  struct stat made {};
  ASSERT_EQ(stat("scratch", &made), 0);
  EXPECT_EQ(made.st_size, 0);
  EXPECT_EQ(made.st_mode & 0777, 0600u);
  RemoveScratchFile(file);
  EXPECT_EQ(FilesHere(), std::vector<std::string>{});
}

// Someone removed the file and made another under its name: that one is theirs and stays.
TEST_F(ScratchFile, ANameTakenByAnotherFileIsLeftToIt) {
  FILE* file = CreateScratchFile("scratch");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(fs::remove("scratch"));
  WriteFile("scratch", "someone else's");
  RemoveScratchFile(file);
  EXPECT_EQ(ReadFile("scratch"), "someone else's");
}

// A signal that ends the program takes the file along and still ends it; one the program was
// told to ignore stays ignored, and the file stays until it is done with.
TEST_F(ScratchFile, EndingSignalsTakeTheFileAlongUnlessIgnored) {
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored" : "caught");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (ignored) std::signal(SIGHUP, SIG_IGN);
      FILE* file = CreateScratchFile("scratch");
      if (file == nullptr) _exit(1);
      raise(SIGHUP);
      _exit(fs::exists("scratch") ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_TRUE(fs::remove("scratch"));
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
      EXPECT_FALSE(fs::exists("scratch"));
    }
  }
}

}  // namespace
}  // namespace zu::test
