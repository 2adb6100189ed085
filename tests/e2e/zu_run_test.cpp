// The zu binary run headless: options, scripts, shots and exit statuses as a caller sees them.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "zu_test.h"

namespace zu::test {
namespace {

struct RunResult {
  // This stays -1 unless the process exited by itself, and no test here expects -1, so a run that
  // never started or broke off fails its status check.
  int status = -1;
  std::string out, err;
};

// Runs the binary in the current (temporary) directory; `environment` is put before it.
RunResult RunZu(const std::string& arguments, const std::string& environment = "") {
  // Both strings reach the shell unquoted, so one string can hold several options or a variable
  // assignment. Each run overwrites the two output files, so read them before starting another.
  std::string command = environment + " " + ZU_BINARY + " " + arguments +
                        " >stdout.txt 2>stderr.txt </dev/null";
  int raw = std::system(command.c_str());
  RunResult run;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // which WEXITSTATUS turns back into 2.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFile("stdout.txt");
  run.err = ReadFile("stderr.txt");
  return run;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using ZuRun = PlatformTest;

TEST_F(ZuRun, HelpExplainsEveryOptionAndEnvironmentVariable) {
  RunResult run = RunZu("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--headless", "--script", "--screenshot", "--idle-ms", "--scale",
                             "--measurements", "--require-image", "--import", "--batch",
                             "--jobs", "--help"})
    EXPECT_TRUE(Contains(run.out, option)) << option;
  for (const char* variable : {"ZU_FONT", "ZU_FARHEAP", "ZU_CAMERA", "ZU_RGB_CAMERA", "ZU_IPX=off",
                               "ZU_IPX_BROADCAST"})
    EXPECT_TRUE(Contains(run.out, variable)) << variable;
}

TEST_F(ZuRun, BadOptionsGiveUsageAndStatusTwo) {
  struct Case {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"--frobnicate", "unknown option \"--frobnicate\""},
      {"-x", "unknown option \"-x\""},
      {"--headless --script", "--script needs a value"},
      {"--headless --idle-ms soon", "--idle-ms needs a whole number"},
      {"--headless --idle-ms -5", "--idle-ms needs a whole number"},
      {"--scale 0", "--scale needs a whole number from 1 to 8"},
      {"--scale 9", "--scale needs a whole number from 1 to 8"},
      // A forgotten value must not take the next option as a file name and run without it.
      {"--measurements --script q.zus",
       "--measurements needs a value, not the option \"--script\""},
      {"--script --headless", "--script needs a value, not the option \"--headless\""},
      {"--import in.png --help", "--import needs a value, not the option \"--help\""},
      {"--screenshot \"\"", "--screenshot needs a value"},
  };
  for (const Case& c : cases) {
    RunResult run = RunZu(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(Contains(run.err, c.says)) << c.arguments << " → " << run.err;
    EXPECT_TRUE(Contains(run.err, "usage: zu")) << c.arguments;
  }
}

// A file the run would write and cannot is refused before the run starts, and nothing is made:
// reported only when it is first written, a window user would never see it.
TEST_F(ZuRun, FilesToWriteThatCannotBeWrittenStopTheStart) {
  namespace fs = std::filesystem;
  WriteFile("plain", "");
  WriteFile("kept.csv", "old rows\n");
  fs::permissions("kept.csv", fs::perms::owner_read | fs::perms::group_read |
                                  fs::perms::others_read);
  fs::create_directory("folder");
  // Root writes whatever the mode says: the read-only file is tried by an ordinary user.
  fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  const std::string asUser =
      getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  struct Case {
    const char* arguments;
    int status;
    const char* says;
    std::string environment;
  } cases[] = {
      {"--measurements no/such/m.csv", 2, "the folder no/such does not exist", ""},
      {"--measurements plain/m.csv", 2, "plain is not a folder", ""},
      {"--measurements folder", 2, "folder cannot be written: it is a folder", ""},
      {"--measurements kept.csv", 2, "kept.csv cannot be written: Permission denied", asUser},
      {"--screenshot no/such/end.png", 2, "the folder no/such does not exist", ""},
      // The import refuses before it decodes anything, as its other failures end it.
      {"--import missing.png no/such/out.tif", 1, "the folder no/such does not exist", ""},
  };
  for (const Case& c : cases) {
    RunResult run = RunZu("--headless --idle-ms 0 " + std::string(c.arguments), c.environment);
    EXPECT_EQ(run.status, c.status) << c.arguments << " → " << run.err;
    EXPECT_TRUE(Contains(run.err, c.says)) << c.arguments << " → " << run.err;
    EXPECT_EQ(run.out, "") << c.arguments;  // the program never started
  }
  EXPECT_FALSE(fs::exists("no"));
  EXPECT_TRUE(fs::is_empty("folder"));
  EXPECT_EQ(ReadFile("kept.csv"), "old rows\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 5);
  // A device is written where it is, whatever its folder allows.
  RunResult run = RunZu("--headless --idle-ms 0 --measurements /dev/null", asUser);
  EXPECT_EQ(run.status, 3) << run.err;
}

TEST_F(ZuRun, BadScriptsNameTheFileAndTheLine) {
  WriteFile("tour.zus", "# a tour\nwait 10\nkey Return\n");
  RunResult run = RunZu("--script tour.zus --screenshot last.png");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "tour.zus:3: unknown key name \"Return\"")) << run.err;
  EXPECT_FALSE(std::filesystem::exists("last.png"));

  run = RunZu("--script missing.zus");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "missing.zus: cannot read the script")) << run.err;

  // A key name of ten million characters is quoted by its start, not echoed whole.
  WriteFile("huge.zus", "wait 10\nkey " + std::string(10'000'000, 'K') + "\n");
  run = RunZu("--script huge.zus");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "huge.zus:2: unknown key name \"" + std::string(40, 'K') + "…\""))
      << run.err.substr(0, 200);
  EXPECT_LT(run.err.size(), 200u);

  WriteFile("shot.zus", "shot no/such/dir/a.png\n");
  run = RunZu("--script shot.zus");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "shot.zus:1: cannot write no/such/dir/a.png")) << run.err;
}

TEST_F(ZuRun, AShotIsAnIndexedPngWithTheProgramsPalette) {
  // The script's own shot writes first.png and the --screenshot option writes last.png, so the
  // loop below checks both ways of making a picture.
  WriteFile("look.zus", "shot first.png\nwait 100\n");
  RunResult run = RunZu("--script look.zus --screenshot last.png");
  EXPECT_EQ(run.status, 3) << run.err;  // the script ran out while the program waited
  for (const char* name : {"first.png", "last.png"}) {
    PngImage png = ReadPng(name);
    EXPECT_EQ(png.width, 640u) << name;
    EXPECT_EQ(png.height, 480u) << name;
    EXPECT_TRUE(png.indexed) << name;
    EXPECT_EQ(png.depth, 8) << name;
    // This has to be an ASSERT, because the checks below index the palette up to entry 127.
    ASSERT_EQ(png.palette.size(), 256u) << name;
    // The panel face (24, 36, 40) and the grey ramp, 6-bit levels scaled to 8 bits.
    EXPECT_EQ(png.palette[7].red, 97);
    // The expected values are level · 255 / 63, rounded: 36 gives 145.7, so 146, and 40 gives
    // 161.9, so 162.
    EXPECT_EQ(png.palette[7].green, 146);
    EXPECT_EQ(png.palette[7].blue, 162);
    // Entry 64 + n holds grey level n: level 63 becomes 255, and level 21, a third of it, becomes
    // 85.
    EXPECT_EQ(png.palette[64 + 63].red, 255);
    EXPECT_EQ(png.palette[64 + 21].green, 85);
  }
}

TEST_F(ZuRun, WithoutInputTheRunEndsWithStatusThreeAndItsScreenshot) {
  RunResult run = RunZu("--headless --screenshot end.png --idle-ms 50");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(ReadPng("end.png").width, 640u);
}

// The main menu waits for the held button to be released, and the key after it is never taken:
// the run ends as one out of input does, not never (a time-out would give status 124).
TEST_F(ZuRun, ARunThatTakesNoEventEndsAfterItsIdleTime) {
  WriteFile("held.zus", "press left\nkey Esc\nkey Enter\n");
  RunResult run = RunZu("--script held.zus --screenshot held.png --idle-ms 500", "timeout 60");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(ReadPng("held.png").width, 640u);
}

TEST_F(ZuRun, AMissingFontStopsTheStartWithItsPath) {
  // The assignment stands before the command, so it holds for this run alone and the test's own
  // environment is unchanged.
  RunResult run = RunZu("--headless", "ZU_FONT=/nonexistent/zu-font.psf.gz");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "/nonexistent/zu-font.psf.gz")) << run.err;
}

}  // namespace
}  // namespace zu::test
