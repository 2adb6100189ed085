// scripts/run as a user starts it: from a folder of their own, which holds the program's files
// and against which relative paths are read; the checkout is left as it was.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "services/layout.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

using RunCommandTest = ScreenTest;

TEST_F(RunCommandTest, StartsZuInTheCallersFolder) {
  const fs::path checkout = ZU_SOURCE_DIR;
  fs::create_directory("pictures");
  fs::copy_file(checkout / "assets/spots.tif", "pictures/spots.tif");
  // "Обработка", "Ограничения", BorderMax 5: the program saves its limits in zu.prx. One key
  // at a time, a moment apart, as a person types.
  std::string session = "shot start.png\n";
  for (const char* event : {"key End", "key Enter", "key Down", "key Down", "key Down", "key Down",
                            "key Enter", "type 5", "key Enter", "key Esc", "key Esc", "key Enter"})
    session += std::string(event) + "\nwait 50\n";
  WriteFile("session.zus", session);
  const std::string command = (checkout / "scripts/run").string() +
                              " --headless --script session.zus pictures/spots.tif"
                              " >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << ReadFile("stdout.txt") << ReadFile("stderr.txt");

  // The relative image path was read from here: the status panel gives its 256 × 256.
  PngImage shot = ReadPng("start.png");
  ASSERT_EQ(shot.pixels.size(), 640u * 480u);
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
  EXPECT_EQ(TextAt(606, 8, 3, TextColor), "256");
  EXPECT_EQ(TextAt(606, 24, 3, TextColor), "256");

  EXPECT_EQ(ReadFile("zu.prx").substr(0, 12), "BorderMax 5\n");
  EXPECT_FALSE(fs::exists(checkout / "zu.prx"));
  EXPECT_FALSE(fs::exists(checkout / "start.png"));
}

}  // namespace
}  // namespace zu::test
