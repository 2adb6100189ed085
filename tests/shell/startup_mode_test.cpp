// Start-up without the graphics mode: the driver's message with the reason, and a failure status.
#include <sys/wait.h>
#include <unistd.h>

#include "shell/startup.h"
#include "zu_test.h"

namespace zu::test {
namespace {

TEST(StartUpMode, WithoutTheModeTheDriverMessageAndANonZeroStatus) {
  RefusingBackend backend;
  backend.reason = "the display refused the mode";
  SetBackend(&backend);
  char name[] = "zu";
  char* argv[] = {name, nullptr};
  auto failed = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
  // Wherever the message goes, standard output or error, the check sees it.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        std::exit(ProgramMain(1, argv));
      },
      failed, "VESA1 support is absent\\.\n.*the display refused the mode");
}

}  // namespace
}  // namespace zu::test
