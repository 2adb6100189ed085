// Shots: the visible screen as an indexed PNG, taken when the program has become idle.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/screenshot.h"
#include "platform/keyboard.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using Shot = PlatformTest;

TEST_F(Shot, PixelsAreThePaletteIndicesOfTheVisibleScreen) {
  // Neighbours differ by 1 across and by 3 down, so a shifted, mirrored or transposed picture
  // cannot match: (1, 0) holds 1 and (0, 1) holds 3. The & 255 lets the pattern run through all
  // palette indices.
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, (x + 3 * y) & 255);
  setrgbpalette(200, 63, 42, 21);
  std::string error;
  ASSERT_TRUE(headless::WriteScreenPng("screen.png", error)) << error;
  PngImage png = ReadPng("screen.png");
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_TRUE(png.indexed);
  EXPECT_EQ(png.pixels, CopyRect(0, 0, 639, 479));
  ASSERT_EQ(png.palette.size(), 256u);
  // setrgbpalette takes 0 to 63 a channel and the PNG holds 0 to 255, a factor of 255 / 63: 42
  // becomes 170 and 21 becomes 85.
  EXPECT_EQ(png.palette[200].red, 255);
  EXPECT_EQ(png.palette[200].green, 170);
  EXPECT_EQ(png.palette[200].blue, 85);
  EXPECT_EQ(png.palette[0].red, 0);
}

TEST_F(Shot, AFailedWriteLeavesNoFile) {
  std::string error;
  EXPECT_FALSE(headless::WriteScreenPng("no/such/dir/screen.png", error));
  EXPECT_NE(error.find("no/such/dir/screen.png"), std::string::npos) << error;
  // A name that cannot take the finished file: the encoded picture must not stay behind.
  std::filesystem::create_directory("taken");
  EXPECT_FALSE(headless::WriteScreenPng("taken", error));
  EXPECT_NE(error.find("cannot write taken"), std::string::npos) << error;
  // The listing shows leftovers under any name, also from the first failed write.
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(std::filesystem::is_directory("taken"));
}

// A program's waiting loop: a key makes it draw, then it waits for the next.
void RunKeyLoop(int keys) {
  // The header has no increment: a poll that finds no key must not count as a drawing.
  for (int drawn = 0; drawn < keys;) {
    if (!kbhit()) continue;
    getch();
    setfillstyle(SOLID_FILL, 10 + drawn);
    bar(0, 0, 99, 99);
    ++drawn;
  }
  while (true) kbhit();
}

TEST_F(Shot, AShotWaitsUntilTheProgramIsIdleAfterTheEvent) {
  headless::Script script;
  std::string error;
  for (const char* line : {"key Enter", "shot one.png", "key Enter", "shot two.png"})
    ASSERT_TRUE(headless::ParseScriptLine(line, script.lines, error));
  headless::QueueScript(std::move(script));
  // The loop after the last drawing never returns, so running out of script is the only way out.
  EXPECT_THROW(RunKeyLoop(2), InputExhausted);
  // Had the shot been taken as soon as the key was read, bar() would not yet have painted colour
  // 10 here.
  EXPECT_EQ(ReadPng("one.png").pixels[0], 10);
  EXPECT_EQ(ReadPng("two.png").pixels[0], 11);
}

TEST_F(Shot, AShotThatCannotBeWrittenFailsTheRun) {
  headless::Script script{"tour.zus", {}};
  std::string error;
  ASSERT_TRUE(headless::ParseScriptLine("shot no/such/dir/a.png", script.lines, error));
  script.lines[0].number = 7;
  headless::QueueScript(std::move(script));
  try {
    getch();
    ADD_FAILURE() << "the shot did not fail";
  } catch (const std::runtime_error& e) {
    // rfind with position 0 tests the beginning only; whatever reason follows the name is left
    // open.
    EXPECT_EQ(std::string(e.what()).rfind("tour.zus:7: cannot write no/such/dir/a.png", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace zu::test
