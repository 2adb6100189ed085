// The program in a real window under Xvfb, typed at with xdotool, against the headless run of
// the same keys: the window must show the very pixels of the headless screen at scale 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "xserver.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

// Keys as xdotool names them, and the same keys as the headless script's lines.
struct Key {
  std::string x, script;
};
using Keys = std::vector<Key>;

// Open "Окно" (the fourth item) and move the frame: by cursor keys one frame pixel at a time,
// by typed digits eight (6 right, 2 down).
const Keys kOpenAndMove = {{"Down", "key Down"},   {"Down", "key Down"}, {"Down", "key Down"},
                           {"Return", "key Enter"}, {"6", "type 6"},      {"6", "type 6"},
                           {"Right", "key Right"}, {"2", "type 2"},      {"Down", "key Down"}};
const Keys kAccept = {{"Return", "key Enter"}};
// Leave: Esc asks whether to, Enter answers "Да".
const Keys kLeave = {{"Escape", "key Esc"}, {"Return", "key Enter"}};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The headless run of the same keys, with shots of the screen where the window is compared.
void RunHeadless(const fs::path& dir) {
  std::ofstream script(dir / "keys.zus");
  auto write = [&](const Keys& keys) {
    for (const Key& key : keys) script << key.script << "\n";
  };
  script << "shot start.png\n";
  write(kOpenAndMove);
  script << "shot moved.png\n";
  write(kAccept);
  script << "shot accepted.png\n";
  write(kLeave);
  script.close();
  pid_t pid = Spawn({ZU_BINARY, "--headless", "--script", "keys.zus"}, {}, dir.string(),
                    (dir / "out.txt").string(), (dir / "err.txt").string());
  ASSERT_EQ(WaitForExit(pid, 60000), 0) << Slurp(dir / "err.txt");
  // The keys must make a difference to the screen for the comparison to show anything.
  ASSERT_NE(CountDifferences(PngColours((dir / "start.png").string()),
                             PngColours((dir / "moved.png").string())),
            0);
}

class WindowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!StartXServer(server, why)) GTEST_SKIP() << "no X server for the window test: " << why;
    headlessRun.emplace("headless");
    windowRun.emplace("window");
    headlessDir = headlessRun->Path();
    windowDir = windowRun->Path();
  }
  void TearDown() override {
    if (windowPid > 0) WaitForExit(windowPid, 0);
    StopXServer(server);
    if (HasFailure() && headlessRun && windowRun) {
      headlessRun->Keep();
      windowRun->Keep();
    }
  }

  std::string FindWindow() {
    for (int tries = 0; tries < 150; ++tries) {
      std::string id = RunOnDisplay(server, "xdotool search --name '^zu(: .*)?$'");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      if (!StillRunning(windowPid)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  // Waits until the window shows `expected`; on failure keeps both pictures beside the runs.
  void ExpectWindowShows(const std::string& window, const fs::path& expectedPng) {
    RgbPicture expected = PngColours(expectedPng.string()), shown;
    ASSERT_EQ(expected.width, 640);
    long differences = -1;
    std::string why;
    for (int tries = 0; tries < 100 && differences != 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ASSERT_TRUE(CaptureWindow(server, window, shown, why)) << why;
      differences = CountDifferences(shown, expected);
    }
    if (differences == 0) return;
    fs::path kept = windowDir / (expectedPng.stem().string() + "-window.ppm");
    WritePpm(shown, kept.string());
    ADD_FAILURE() << "the " << shown.width << " x " << shown.height << " window differs from "
                  << expectedPng << " in " << differences << " pixels; its picture: " << kept;
  }

  void Type(const Keys& keys) {
    for (const Key& key : keys) {
      RunOnDisplay(server, "xdotool key " + key.x);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }

  XServer server;
  std::optional<TemporaryFolder> headlessRun, windowRun;
  fs::path headlessDir, windowDir;
  pid_t windowPid = -1;
};

TEST_F(WindowEndToEnd, TheWindowShowsWhatTheHeadlessRunOfTheSameKeysShows) {
  RunHeadless(headlessDir);
  if (HasFatalFailure()) return;

  // In a sanitized build the window run leaves the leak check out: the D-Bus and GL libraries
  // that SDL loads keep blocks of their own to the end (the headless run keeps the check).
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  std::string noLeakCheck = std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                            (sanitizer && *sanitizer ? ":" : "") + "detect_leaks=0";
  windowPid = Spawn({ZU_BINARY, "--scale", "1"},
                    {"DISPLAY=" + server.display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER",
                     "SDL_AUDIODRIVER=dummy", noLeakCheck},
                    windowDir.string(),
                    (windowDir / "out.txt").string(), (windowDir / "err.txt").string());
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared: " << Slurp(windowDir / "err.txt");
  RunOnDisplay(server, "xdotool windowfocus --sync " + window);

  ExpectWindowShows(window, headlessDir / "start.png");
  Type(kOpenAndMove);
  ExpectWindowShows(window, headlessDir / "moved.png");
  Type(kAccept);
  ExpectWindowShows(window, headlessDir / "accepted.png");
  Type(kLeave);
  EXPECT_EQ(WaitForExit(windowPid, 10000), 0) << Slurp(windowDir / "err.txt");
  windowPid = -1;
  // Leaving through the exit question prints the same exit screen in both runs.
  EXPECT_EQ(Slurp(windowDir / "out.txt"), Slurp(headlessDir / "out.txt"));
}

}  // namespace
}  // namespace zu::test
