// The first guided tour run through the built program: the main menu, the working window
// framed, accepted and stepped out of, and leaving through the exit question.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "ui/layout.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using ShellTourTest = ScreenTest;

// The shot's pixels put on the surface, where the text reader and Pixel can see them.
void ShowShot(const std::string& path) {
  PngImage png = ReadPng(path);
  ASSERT_EQ(png.width, 640u) << path;
  ASSERT_EQ(png.height, 480u) << path;
  std::memcpy(SurfacePixels(), png.pixels.data(), png.pixels.size());
}

// The frame is drawn in exclusive-or with colour 128: over the grey ramp (64 …) it is yellow
// (192 …); over the black of a screen that has shown no picture yet (index 0) it is 128.
bool Framed(int x, int y) { return (Pixel(x, y) & 128) != 0; }

void ExpectStatus(const char* left, const char* top, const char* width, const char* height) {
  EXPECT_EQ(TextAt(488, 8, 5, TextColor), "Left:");
  EXPECT_EQ(TextAt(558, 8, 6, TextColor), "Width:");
  EXPECT_EQ(TextAt(488, 24, 4, TextColor), "Top:");
  EXPECT_EQ(TextAt(550, 24, 7, TextColor), "Height:");
  EXPECT_EQ(TextAt(528, 8, int(std::strlen(left)), TextColor), left);
  EXPECT_EQ(TextAt(520, 24, int(std::strlen(top)), TextColor), top);
  EXPECT_EQ(TextAt(606, 8, int(std::strlen(width)), TextColor), width);
  EXPECT_EQ(TextAt(606, 24, int(std::strlen(height)), TextColor), height);
}

void ExpectFrameAt(int left, int top, int right, int bottom) {
  for (int i = left; i <= right; i += 7) {
    EXPECT_TRUE(Framed(i, top) && Framed(i, bottom)) << i;
  }
  for (int i = top; i <= bottom; i += 7) {
    EXPECT_TRUE(Framed(left, i) && Framed(right, i)) << i;
  }
  EXPECT_FALSE(Framed(left - 1, (top + bottom) / 2));
  EXPECT_FALSE(Framed(right + 1, (top + bottom) / 2));
  EXPECT_FALSE(Framed((left + right) / 2, top + 1));
}

TEST_F(ShellTourTest, WindowTourEndsWithTheExitScreen) {
  std::filesystem::copy_file(std::string(ZU_SOURCE_DIR) + "/examples/tour-01-window.zus", "tour.zus");
  std::string command = std::string(ZU_BINARY) +
                        " --headless --script tour.zus >stdout.txt 2>stderr.txt </dev/null";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadFile("stderr.txt");
  EXPECT_EQ(ReadFile("stderr.txt"), "");
  std::string out = ReadFile("stdout.txt");
  EXPECT_NE(out.find("│    Лабораторная работа \"Изучение ЛУМИС (монохроматические изображения)\"      │"),
            std::string::npos)
      << out;

  // At the start: the status panel over the whole frame, the main menu in its raised panel,
  // the first item highlighted.
  ShowShot("tour-01-start.png");
  ExpectStatus("0", "0", "512", "512");
  EXPECT_EQ(TextAt(525, 249, 9, HighlightColor), "Загрузить");
  EXPECT_EQ(TextAt(545, 335, 4, TextColor), "Окно");
  EXPECT_EQ(Pixel(482, 300), LightColor);
  EXPECT_EQ(Pixel(639, 300), ShadowColor);

  // "Окно": half the frame, centred, framed; the status panel follows it.
  ShowShot("tour-02-candidate.png");
  ExpectFrameAt(119, 119, 358, 358);
  ExpectStatus("127", "127", "256", "256");
  EXPECT_EQ(TextAt(545, 335, 4, HighlightColor), "Окно");

  // Accepted: the window fills the picture, the status panel shows it.
  ShowShot("tour-03-zoomed.png");
  EXPECT_EQ(CountColor(0, 0, 479, 479, 64), 480 * 480);
  ExpectStatus("127", "127", "256", "256");

  // Stepped out: the whole frame again, the window just left framed as the candidate.
  ShowShot("tour-04-stepped-out.png");
  ExpectFrameAt(119, 119, 358, 358);

  ShowShot("tour-05-exit-question.png");
  EXPECT_EQ(TextAt(215, 251, 21, TextColor), "Выходить, Вы уверены?");
  EXPECT_EQ(TextAt(235, 274, 2, HighlightColor), "Да");
}

}  // namespace
}  // namespace zu::test
