// The built program's window on displays of several sizes: the scale that fits unless --scale
// names one, and a title that names the station's role.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "temporary_folder.h"
#include "xserver.h"

namespace zu::test {
namespace {

struct Station {
  XServer server;
  TemporaryFolder dir{"size"};
  pid_t pid = -1;
};

// Starts zu in a window on a new X server with a screen of `size`, in a fresh directory.
bool StartStation(Station& s, const std::string& size, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment, std::string& why) {
  if (!StartXServer(s.server, why, size)) return false;
  std::vector<std::string> argv = {ZU_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> settings = {"DISPLAY=" + s.server.display, "SDL_VIDEODRIVER=x11",
                                       "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER=dummy"};
  settings.insert(settings.end(), environment.begin(), environment.end());
  s.pid = Spawn(argv, settings, s.dir.Path().string(), (s.dir / "out.txt").string(),
                (s.dir / "err.txt").string());
  return true;
}

void StopStation(Station& s) {
  if (s.pid > 0) {
    kill(s.pid, SIGKILL);
    WaitForExit(s.pid, 5000);
  }
  StopXServer(s.server);
}

// The first line xdotool prints for `command` on the station's display, tried for a while
// until it answers; empty when it never does.
std::string Ask(const Station& s, const std::string& command) {
  for (int tries = 0; tries < 100; ++tries) {
    std::string answer = RunOnDisplay(s.server, command);
    if (!answer.empty()) return answer.substr(0, answer.find('\n'));
    if (!StillRunning(s.pid)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

TEST(WindowSize, TheLargestScaleThatFitsTheDisplayUnlessOneIsAskedFor) {
  struct Case {
    std::string screen;
    std::vector<std::string> args;
    std::string geometry;
  };
  const Case cases[] = {
      {"1366x768", {}, "640x480"},
      {"1920x1080", {}, "1280x960"},
      {"3840x2160", {}, "2560x1920"},
      {"1366x768", {"--scale", "2"}, "1280x960"},
  };
  for (const Case& c : cases) {
    Station s;
    std::string why;
    if (!StartStation(s, c.screen, c.args, {"ZU_IPX=off"}, why)) {
      StopStation(s);
      GTEST_SKIP() << "no X server for the window test: " << why;
    }
    std::string window = Ask(s, "xdotool search --name '^zu'");
    std::string size = window.empty() ? "" : Ask(s, "xdotool getwindowgeometry " + window +
                                                        " | sed -n 's/.*Geometry: //p'");
    EXPECT_EQ(size, c.geometry) << "on a " << c.screen << " screen";
    StopStation(s);
  }
}

TEST(WindowTitle, NamesTheStationsRole) {
  struct Case {
    std::vector<std::string> args, environment;
    std::string title;
  };
  const Case cases[] = {
      {{}, {"ZU_CAMERA="}, "zu: network client"},
      {{"/NS"}, {"ZU_CAMERA=videotestsrc"}, "zu: camera station"},
      {{"/NN"}, {"ZU_CAMERA="}, "zu"},
  };
  for (const Case& c : cases) {
    Station s;
    std::string why;
    if (!StartStation(s, "1280x1024", c.args, c.environment, why)) {
      StopStation(s);
      GTEST_SKIP() << "no X server for the window test: " << why;
    }
    std::string window = Ask(s, "xdotool search --name '^" + c.title + "$'");
    EXPECT_FALSE(window.empty()) << "no window titled \"" << c.title << "\"; there is \""
                                 << Ask(s, "xdotool search --name '^zu' getwindowname") << "\"";
    StopStation(s);
  }
}

}  // namespace
}  // namespace zu::test
