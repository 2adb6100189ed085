// The progress dial: its place, the steps it draws, and every pixel put back when it closes.
#include "ui/progressdial.h"

#include "services/layout.h"
#include "toolkit_fixtures.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;

constexpr int kGreen = 9;

TEST_F(ScreenTest, DialOpensCentredOnTheScreen) {
  ProgressDial(0, 1000);
  // Both edges belong to the rectangle, so the dial is 350 - 287 + 1 = 64 pixels wide, and as many
  // high.
  EXPECT_EQ(DialRect.left, 287);
  EXPECT_EQ(DialRect.top, 207);
  EXPECT_EQ(DialRect.right, 350);
  EXPECT_EQ(DialRect.bottom, 270);
  EXPECT_EQ(DialStep, 0);
  EXPECT_EQ(Pixel(300, 207), 0);             // black outline
  EXPECT_EQ(Pixel(300, 208), LightColor);    // raised edge
  EXPECT_EQ(Pixel(300, 210), FaceColor);     // rim
  EXPECT_EQ(Pixel(319, 239), ShadowColor);   // face
}

TEST_F(ScreenTest, HalfDoneFillsTheRightHalfAndClosingRestoresEveryPixel) {
  Pattern(250, 180, 400, 300);
  const auto before = CopyRect(250, 180, 400, 300);
  ProgressDial(0, 1000);
  ProgressDial(500, 1000);
  // A full circle is 128 steps, so 500 of 1000 gives 64. Reaching the total closes the dial and
  // puts back what lay under it.
  EXPECT_EQ(DialStep, 64);
  // The hand starts at 12 o'clock and has swept clockwise down to 6 o'clock.
  EXPECT_EQ(Pixel(319, 220), kGreen);
  EXPECT_EQ(Pixel(335, 239), kGreen);
  EXPECT_EQ(Pixel(320, 258), kGreen);
  // Column 319 is in neither count: it lies on the dividing line and is green there.
  EXPECT_EQ(CountColor(287, 207, 318, 270, kGreen), 0);
  EXPECT_GT(CountColor(320, 207, 350, 270, kGreen), 500);
  ProgressDial(1000, 1000);
  EXPECT_EQ(CopyRect(250, 180, 400, 300), before);
}

TEST_F(ScreenTest, DialDrawsOnlyTheNewStepsAndIgnoresCountsOutsideTheRange) {
  ProgressDial(0, 512);
  ProgressDial(128, 512);
  EXPECT_EQ(DialStep, 32);
  const int quarter = CountColor(287, 207, 350, 270, kGreen);
  EXPECT_GT(quarter, 0);
  EXPECT_EQ(CountColor(287, 240, 350, 270, kGreen), 0);  // nothing below 3 o'clock yet
  const auto drawn = CopyRect(287, 207, 350, 270);
  // 600 is beyond the total of 512 yet does not count as finished: the dial stays open, and 384
  // then moves it on to step 96.
  for (int32_t done : {600, -300}) {
    ProgressDial(done, 512);
    EXPECT_EQ(CopyRect(287, 207, 350, 270), drawn) << done;
    EXPECT_EQ(DialStep, 32);
  }
  ProgressDial(384, 512);
  EXPECT_EQ(DialStep, 96);
  EXPECT_GT(CountColor(287, 207, 350, 270, kGreen), quarter);
}

TEST_F(ScreenTest, DialPlacedElsewhereRestoresThatPlace) {
  Pattern(500, 80, 620, 190);
  const auto before = CopyRect(500, 80, 620, 190);
  const Rect old = SetDialRect({527, 101, 590, 164});
  // The left edge is -1 as long as no place has been chosen. SetDialRect hands back the previous
  // rectangle so that the caller can restore it.
  EXPECT_EQ(old.left, -1);
  ProgressDial(0, 10);
  ProgressDial(9, 10);
  EXPECT_GT(CountColor(527, 101, 590, 164, kGreen), 0);
  ProgressDial(10, 10);
  EXPECT_EQ(CopyRect(500, 80, 620, 190), before);
  // Closing kept the chosen place, as the returned rectangle shows, so it has to be taken back
  // explicitly.
  const Rect placed = SetDialRect(old);
  EXPECT_EQ(placed.left, 527);
  EXPECT_EQ(placed.bottom, 164);
}

}  // namespace
}  // namespace zu
