// The program's own arguments through the built binary: a frame kept by another program in a
// shared-memory segment is shown at once, and an argument that names no frame stops the start.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "services/imageframe.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using ShellArgumentsTest = PlatformTest;

int RunZu(const std::string& arguments) {
  std::string command = std::string(ZU_BINARY) + " " + arguments +
                        " >stdout.txt 2>stderr.txt </dev/null";
  int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST_F(ShellArgumentsTest, SharedFrameIsShownWithoutALoad) {
  int id = shmget(IPC_PRIVATE, kFrameBytes, IPC_CREAT | 0600);
  ASSERT_GE(id, 0);
  auto* frame = static_cast<uint8_t*>(shmat(id, nullptr, 0));
  ASSERT_NE(frame, reinterpret_cast<uint8_t*>(-1));
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) frame[512 * y + x] = static_cast<uint8_t>(x < 256 ? 40 : 200);

  WriteFile("look.zus", "shot shared.png\nkey Esc\nkey Enter\n");
  int status = RunZu("--headless --script look.zus " + std::to_string(id) + " /NN");
  shmdt(frame);
  shmctl(id, IPC_RMID, nullptr);
  EXPECT_EQ(status, 0) << ReadFile("stderr.txt");

  PngImage png = ReadPng("shared.png");
  ASSERT_EQ(png.pixels.size(), 640u * 480u);
  // Screen column k shows frame column ⌊k · 512 / 480⌋: the left half dark, the right half light.
  EXPECT_EQ(png.pixels[640 * 100 + 10], 64 + 40 / 4);
  EXPECT_EQ(png.pixels[640 * 100 + 470], 64 + 200 / 4);
  EXPECT_NE(ReadFile("stdout.txt").find("Лабораторная работа"), std::string::npos);
}

TEST_F(ShellArgumentsTest, ArgumentThatNamesNoFrameStopsTheStart) {
  WriteFile("leave.zus", "key Esc\nkey Enter\n");
  EXPECT_EQ(RunZu("--headless --script leave.zus /NC /NN"), 1);
  EXPECT_NE(ReadFile("stderr.txt").find("\"/NC\" is not a switch in its place"), std::string::npos)
      << ReadFile("stderr.txt");
  EXPECT_EQ(ReadFile("stdout.txt"), "");
}

// A path from the root begins with "/" as a switch does. One meant as a file is refused as the
// file it names, not consumed as a switch; a word that is no path is a switch the program does
// not know, ignored as such but not in silence.
TEST_F(ShellArgumentsTest, PathsFromTheRootAreFilesAndUnknownSwitchesAreSaidToBeIgnored) {
  WriteFile("leave.zus", "key Esc\nkey Enter\n");
  struct Case {
    const char* argument;
    int status;
    const char* says;
  } cases[] = {
      {"missing.tif", 1, "\"missing.tif\" is neither a shared-memory segment number nor a "
                         "readable image file (No such file or directory)"},
      {"/zu-missing.tif", 1, "\"/zu-missing.tif\" is neither a shared-memory segment number nor "
                             "a readable image file (No such file or directory)"},
      {"/zu-missing/picture", 1, "\"/zu-missing/picture\" is neither"},
      {"/tmp", 1, "\"/tmp\" is neither a shared-memory segment number nor a readable image file "
                  "(not a regular file)"},
      {"/nn", 0, "\"/nn\" is ignored: the switches are /NS, /NN or /NC, then /RGB"},
      {"/X", 0, "\"/X\" is ignored"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunZu(std::string("--headless --script leave.zus ") + c.argument), c.status)
        << c.argument << " → " << ReadFile("stderr.txt");
    EXPECT_NE(ReadFile("stderr.txt").find(c.says), std::string::npos)
        << c.argument << " → " << ReadFile("stderr.txt");
    // The program ran to its exit screen only when the argument was no file.
    EXPECT_EQ(ReadFile("stdout.txt").empty(), c.status != 0) << c.argument;
  }
}

}  // namespace
}  // namespace zu::test
