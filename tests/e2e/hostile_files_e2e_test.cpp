// Whatever stands where the program opens a file (a FIFO nobody writes, a link to an endless
// device, a folder), the built program answers at once as after a failed open, and leaves
// nothing behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/graphics.h"
#include "shell_helpers.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

using HostileFilesTest = ScreenTest;

enum Kind { kFifo, kDeviceLink, kFolder };
const char* const kKindNames[] = {"a FIFO", "a link to /dev/zero", "a folder"};

void Make(const std::string& name, Kind kind) {
  if (kind == kFifo) {
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0) << name;
  } else if (kind == kDeviceLink) {
    fs::create_symlink("/dev/zero", name);
  } else {
    fs::create_directory(name);
  }
}

// The program's exit status, or -1 when it had to be killed: a run that hangs fails the test.
int RunBounded(const std::vector<std::string>& arguments) {
  Arguments args(arguments);
  const pid_t pid = RunInChild([&args] {
    if (!std::freopen("stdout.txt", "w", stdout) || !std::freopen("stderr.txt", "w", stderr) ||
        !std::freopen("/dev/null", "r", stdin))
      return 126;
    execv(ZU_BINARY, args.argv());
    return 127;
  });
  return WaitForExit(pid, 20000);
}

// No file written beside its target and left there.
std::vector<std::string> HiddenFiles() {
  std::vector<std::string> hidden;
  for (const std::string& name : FilesHere())
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

// The message box's text in a shot of the run, put on the test's own screen to be read.
std::string MessageInShot(const std::string& file, const std::string& says) {
  const PngImage shot = ReadPng(file);
  if (shot.pixels.size() != 640u * 480u) return "no shot";
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
  return MessageShown(says);
}

struct Place {
  const char* what;
  const char* name;  // what stands there
  std::vector<std::string> arguments;
  const char* script;  // written to s.zus
  // By kind: the exit status, and what the program says on standard error or in the message
  // box of the shot m.png ("": nothing to say, the run went on as with no file there).
  int status[3];
  const char* says[3];
};

const char* const kLeave = "key Esc\nkey Enter\n";
const char* const kInGui[] = {"--headless", "--script", "s.zus"};

std::vector<std::string> InGui(std::vector<std::string> more = {}) {
  more.insert(more.begin(), std::begin(kInGui), std::end(kInGui));
  return more;
}

// A link is replaced as a name when a file is written there: the write goes on, and the device
// is never written through it.
const Place kPlaces[] = {
    {"the parameter file", "zu.prm", InGui(), kLeave, {0, 0, 0}, {"", "", ""}},
    {"the limits file", "zu.prx", InGui(), kLeave, {0, 0, 0}, {"", "", ""}},
    {"the help file", "zu.hlp", InGui(), kLeave, {0, 0, 0}, {"", "", ""}},
    {"macro 2 on F2", "zu._f2", InGui(), "key F2\nshot m.png\nkey Enter\nkey Esc\nkey Enter\n",
     {0, 0, 0}, {"Macro is absent", "Macro is absent", "Macro is absent"}},
    {"macro 3 saved on Ctrl+F3", "zu._f3", InGui(),
     "key Ctrl+F3\nkey Down\nkey Ctrl+F3\nshot m.png\nkey Enter\nkey Esc\nkey Enter\n",
     {0, 3, 0}, {"Write error", "", "Write error"}},
    {"the limits saved by the editor", "zu.prx", InGui(),
     "key End\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\ntype 5\n"
     "key Enter\nshot m.png\nkey Enter\nkey Esc\nkey Esc\nkey Enter\n",
     {0, 3, 0}, {"Write error", "", "Write error"}},
    {"a saved image", "out.tif", InGui(),
     "key Down\nkey Enter\ntype out\nkey Enter\nshot m.png\nkey Enter\nkey Esc\nkey Enter\n",
     {0, 3, 0}, {"Error name", "", "Error name"}},
    // A FIFO nobody writes is an empty file: read, and found to be no image.
    {"the image named at start", "pic.tif", InGui({"pic.tif"}),
     "shot m.png\nkey Enter\nkey Esc\nkey Enter\n", {0, 1, 1},
     {"Uncompatible format", "(not a regular file)", "(not a regular file)"}},
    {"the photo imported", "in.png", {"--import", "in.png", "out.tif"}, "", {1, 1, 1},
     {"in.png is not an image", "in.png is not a regular file", "in.png is not a regular file"}},
    {"the imported file written", "out.tif", {"--import", "good.tif", "out.tif"}, "", {1, 0, 1},
     {"out.tif cannot be written: it is not a regular file", "",
      "out.tif cannot be written: it is a folder"}},
    {"the measurements", "m.csv", InGui({"--measurements", "m.csv"}), kLeave, {2, 0, 2},
     {"m.csv cannot be written: it is not a regular file", "",
      "m.csv cannot be written: it is a folder"}},
};

TEST_F(HostileFilesTest, EveryPlaceAnswersAtOnceAsAfterAFailedOpen) {
  const fs::path home = fs::current_path();
  for (const Place& place : kPlaces)
    for (Kind kind : {kFifo, kDeviceLink, kFolder}) {
      const std::string label = std::string(place.what) + " as " + kKindNames[kind];
      const fs::path here = home / (std::to_string(&place - kPlaces) + "-" + std::to_string(kind));
      fs::create_directory(here);
      fs::current_path(here);
      WriteFile("s.zus", place.script);
      fs::copy_file(fs::path(ZU_SOURCE_DIR) / "assets/spots.tif", "good.tif");
      Make(place.name, kind);
      const int status = RunBounded(place.arguments);
      EXPECT_EQ(status, place.status[kind]) << label << ": " << ReadFile("stderr.txt");
      const std::string says = place.says[kind];
      if (says.empty()) {
        EXPECT_EQ(ReadFile("stderr.txt"), "") << label;
      } else if (fs::exists("m.png")) {
        EXPECT_EQ(MessageInShot("m.png", says), says) << label;
      } else {
        EXPECT_NE(ReadFile("stderr.txt").find(says), std::string::npos)
            << label << ": " << ReadFile("stderr.txt");
      }
      EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << label;
      // What stood there is left as it was, unless it was a link replaced as a name.
      const fs::file_status left = fs::symlink_status(place.name);
      const bool asItWas = kind == kFifo     ? fs::is_fifo(left)
                           : kind == kFolder ? fs::is_directory(left)
                                             : fs::is_symlink(left) || fs::is_regular_file(left);
      EXPECT_TRUE(asItWas) << label;
    }
  fs::current_path(home);
}

// What the user names on the command line may be a pipe with a writer (`<(...)`, /dev/stdin):
// it is read whole, as the file it stands for.
TEST_F(HostileFilesTest, PipesNamedOnTheCommandLineAreReadWhole) {
  const std::string zu = ZU_BINARY, spots = std::string(ZU_SOURCE_DIR) + "/assets/spots.tif";
  const std::string leave = "<(printf 'key Esc\\nkey Enter\\n')";
  const std::string commands[] = {
      zu + " --headless --script " + leave,
      "printf 'key Esc\\nkey Enter\\n' | " + zu + " --headless --script /dev/stdin",
      zu + " --headless --script " + leave + " <(cat " + spots + ")",
      zu + " --import <(cat " + spots + ") out.tif",
  };
  for (const std::string& command : commands) {
    const pid_t pid = RunInChild([&command] {
      execl("/bin/bash", "bash", "-c", (command + " >stdout.txt 2>stderr.txt").c_str(), nullptr);
      return 127;
    });
    EXPECT_EQ(WaitForExit(pid, 20000), 0) << command << ": " << ReadFile("stderr.txt");
  }
  // The picture came through: the imported file holds the 256 × 256 image and its header.
  EXPECT_GT(fs::file_size("out.tif"), 256u * 256u);
}

}  // namespace
}  // namespace zu::test
