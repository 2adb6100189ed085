// The camera through the built program: ZU_CAMERA names a still picture frozen into a stream,
// "Камера" shows it live with its level, Tab brings the zoom inset, a key keeps the shot.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "camera_sources.h"
#include "platform/graphics.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using CameraEndToEndTest = ScreenTest;

// Four quadrants of a 512 × 512 picture, taken without scaling.
uint8_t Quadrants(int, int x, int y, int) {
  return static_cast<uint8_t>(y < 256 ? (x < 256 ? 40 : 120) : (x < 256 ? 200 : 250));
}

void ShowShot(const std::string& file) {
  PngImage shot = ReadPng(file);
  ASSERT_EQ(shot.pixels.size(), 640u * 480u);
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
}

TEST_F(CameraEndToEndTest, TheShotStaysAsTheImage) {
  const std::string still = WriteRawVideo("still.raw", {512, 512, 1, false}, Quadrants);
  WriteFile("camera.zus",
            "key Down\nkey Down\nkey Enter\n"  // Камера
            "wait 50\nshot live.png\n"
            "key Tab\nwait 50\nshot zoom.png\n"
            "key Esc\nshot kept.png\n"
            "key Esc\nkey Enter\n");  // leave
  const std::string command = "ZU_CAMERA='" + still + " ! imagefreeze' " + ZU_BINARY +
                              " --headless --script camera.zus /NN >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << ReadFile("stderr.txt");
  const auto shown = [](int level) { return static_cast<int>(GreyLut[level]); };

  // Every band of three levels holds as many samples: the first one wins, 38 … 40.
  ShowShot("live.png");
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextAt(547, 53, 2, HighlightColor), "39");
  EXPECT_EQ(Pixel(100, 100), shown(40));
  EXPECT_EQ(Pixel(300, 100), shown(120));
  EXPECT_EQ(Pixel(100, 300), shown(200));
  EXPECT_EQ(Pixel(300, 300), shown(250));

  // The inset: frame (125,125)-(381,381) in screen (120,119)-(359,359); the quadrants meet
  // at frame 256, screen 120 + (256 − 125) · 240 / 257 ≈ 242.
  ShowShot("zoom.png");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Pixel(120, 119), shown(40));
  EXPECT_EQ(Pixel(240, 240), shown(40));
  EXPECT_EQ(Pixel(245, 245), shown(250));
  EXPECT_EQ(Pixel(359, 359), shown(250));
  EXPECT_EQ(Pixel(359, 119), shown(120));
  EXPECT_EQ(Pixel(300, 100), shown(120));
  EXPECT_EQ(Pixel(100, 300), shown(200));

  // The menu draws the shot plain once it waits; the level box is gone.
  ShowShot("kept.png");
  if (HasFatalFailure()) return;
  EXPECT_NE(TextAt(547, 53, 2, HighlightColor), "39");
  EXPECT_EQ(Pixel(239, 239), shown(40));
  EXPECT_EQ(Pixel(240, 240), shown(250));
  EXPECT_EQ(Pixel(0, 479), shown(200));
}

}  // namespace
}  // namespace zu::test
