// The window: its scale and centring, the picture in its palette, redraws while waiting, resizes.
#include "platform/sdl/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "sdl_fixture.h"

namespace zu::test {
namespace {

TEST(FittingScale, LargestWholeFactorWhoseWindowAndTitleBarFitTheUsableArea) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {1366, 740, 1},   // a small laptop: scale 2 would put the title bar off screen
      {1920, 1050, 2},  {2560, 1400, 2}, {2560, 1480, 3},
      {3840, 2120, 4},  {7680, 4320, 8}, {20000, 20000, 8},
      {640, 480, 1},    {300, 200, 1},   // smaller than the screen: still the screen's size
  };
  for (const Case& c : cases)
    EXPECT_EQ(sdl::FittingScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(PictureRect, LargestWholeFactorCentredOr43WhenSmallerThanTheScreen) {
  struct Case {
    int width, height;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},
      {640, 480, {0, 0, 640, 480}},
      {1300, 1000, {10, 20, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},  // full screen on a wide display
      {1919, 1440, {319, 240, 1280, 960}},
      {2560, 1440, {320, 0, 1920, 1440}},
      {800, 480, {80, 0, 640, 480}},
      {320, 480, {0, 120, 320, 240}},
      {400, 200, {67, 0, 266, 200}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SDL_Rect r = sdl::PictureRect(c.width, c.height);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.width << " x " << c.height;
  }
}

// A screen whose every pixel differs from its neighbours: colours 200 + (x + 2y) mod 4, with
// palette entries whose 8-bit forms are known.
void DrawCheckPattern() {
  setrgbpalette(200, 63, 0, 0);
  setrgbpalette(201, 0, 63, 21);
  setrgbpalette(202, 32, 32, 63);
  setrgbpalette(203, 1, 62, 42);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 200 + (x + 2 * y) % 4);
}

constexpr uint32_t kPatternColors[4] = {0xFFFF0000, 0xFF00FF55, 0xFF8282FF, 0xFF04FBAA};

// Every window pixel inside the picture shows its screen pixel; everything around it is black.
void ExpectPatternShown(const WindowPicture& picture) {
  SDL_Rect area = sdl::PictureRect(picture.width, picture.height);
  ASSERT_GT(area.w, 0);
  int mismatches = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
      uint32_t expected = 0xFF000000;
      if (inside) {
        int sx = (x - area.x) * kScreenWidth / area.w, sy = (y - area.y) * kScreenHeight / area.h;
        expected = kPatternColors[(sx + 2 * sy) % 4];
      }
      if (picture.At(x, y) != expected && ++mismatches <= 3)
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << std::hex
                      << picture.At(x, y) << ", expected " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0) << "in a " << picture.width << " x " << picture.height << " window";
}

using WindowTest = SdlTest;

TEST_F(WindowTest, ShowsTheScreenAtTwiceItsSizeInItsPalette) {
  int width, height;
  SDL_GetWindowSize(TheWindow(), &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 960);
  DrawCheckPattern();
  delay(20);
  ExpectPatternShown(ReadWindow());
}

TEST_F(WindowTest, NeitherADelayNorAPollingLoopLeavesTheWindowStale) {
  DrawCheckPattern();
  delay(40);  // the window is presented during the delay, with no poll point after it
  ExpectPatternShown(ReadWindow());

  // A loop that draws and polls as fast as it can: the last drawing reaches the window within
  // a frame of the loop's end, at the poll points that follow.
  setrgbpalette(204, 63, 63, 63);
  for (int row = 0; row < kScreenHeight; ++row) {
    bar(0, row, kScreenWidth - 1, row);  // fill colour 255 …
    kbhit();
  }
  setfillstyle(SOLID_FILL, 204);
  bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(40)) kbhit();
  WindowPicture picture = ReadWindow();
  EXPECT_EQ(picture.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture.At(1279, 959), 0xFFFFFFFFu);
}

TEST_F(WindowTest, ResizingAndFullScreenKeepThePictureCentredAndLoseNoKey) {
  DrawCheckPattern();
  PushKey(SDL_SCANCODE_DOWN);
  SDL_SetWindowSize(TheWindow(), 1500, 1000);
  PushText("я");
  PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);  // full screen
  PushKey(SDL_SCANCODE_F3);
  PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);  // and back
  PushKey(SDL_SCANCODE_ESCAPE);
  delay(30);
  EXPECT_EQ(TakeQueuedBytes(), std::string("\0P\xEF\0=\x1b", 6));

  SDL_SetWindowSize(TheWindow(), 1500, 1000);
  delay(30);
  WindowPicture resized = ReadWindow();
  EXPECT_EQ(resized.width, 1500);
  ExpectPatternShown(resized);

  PushKey(SDL_SCANCODE_RETURN, KMOD_RALT);
  delay(30);
  EXPECT_NE(SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
  WindowPicture full = ReadWindow();
  SDL_Rect display;
  SDL_GetDisplayBounds(0, &display);
  EXPECT_EQ(full.width, display.w);
  ExpectPatternShown(full);

  SDL_SetWindowSize(TheWindow(), 300, 200);  // smaller than the screen: shrunk, still 4:3
  PushKey(SDL_SCANCODE_RETURN, KMOD_RALT);
  PushKey(SDL_SCANCODE_TAB);
  delay(30);
  EXPECT_EQ(SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(TakeQueuedBytes(), "\t");
}

TEST_F(WindowTest, AnExposedWindowIsDrawnAgain) {
  DrawCheckPattern();
  delay(20);
  // Something painted over the window, which the program knows nothing of.
  SDL_Renderer* renderer = SDL_GetRenderer(TheWindow());
  SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
  SDL_RenderClear(renderer);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  delay(20);
  ExpectPatternShown(ReadWindow());
}

}  // namespace
}  // namespace zu::test
