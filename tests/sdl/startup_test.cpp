// Choosing and opening the window from the command line's point of view: the built program
// without a display, and with a display on which its window cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "temporary_folder.h"
#include "xserver.h"

namespace zu::test {
namespace {

struct Outcome {
  int status;
  std::string err;
};

// Runs zu in a fresh directory with the environment changes of `settings`.
Outcome RunZu(const std::vector<std::string>& settings) {
  const TemporaryFolder dir("start");
  pid_t pid = Spawn({ZU_BINARY}, settings, dir.Path().string(), (dir / "out.txt").string(),
                    (dir / "err.txt").string());
  Outcome run{WaitForExit(pid, 30000), ""};
  std::ifstream err(dir / "err.txt");
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

TEST(WindowStart, WithoutADisplayTheProgramSaysSoAndRunsHeadless) {
  const std::vector<std::string> noDisplay[] = {
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
      // Set, but nothing answers there: SDL would settle for its off-screen driver.
      {"DISPLAY=:64999", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"},
  };
  for (const auto& settings : noDisplay) {
    Outcome run = RunZu(settings);
    for (const char* said : {"no display", "running headless", "ssh -X", "--script FILE"})
      EXPECT_NE(run.err.find(said), std::string::npos) << said << " in:\n" << run.err;
    EXPECT_EQ(run.status, 3) << "a headless run without a script ends waiting for input\n"
                             << run.err;
  }
}

TEST(WindowStart, AWindowThatCannotOpenStopsTheStartWithTheDriverMessageAndSdlsReason) {
  XServer server;
  std::string why;
  if (!StartXServer(server, why)) GTEST_SKIP() << "no X server for the window test: " << why;
  // A visual the server does not have: SDL cannot make the window.
  Outcome run = RunZu({"DISPLAY=" + server.display, "SDL_VIDEODRIVER=x11",
                       "SDL_VIDEO_X11_WINDOW_VISUALID=0x7777", "SDL_AUDIODRIVER=dummy"});
  StopXServer(server);
  EXPECT_EQ(run.status, 1) << "it must stop, not crash, hang or run headless";
  EXPECT_NE(run.err.find("VESA1 support is absent.\nzu: cannot open the window: "),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace zu::test
