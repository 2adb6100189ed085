// The impulse-suppressing filter over the working window.
#include "frame_fixture.h"
#include "pointops/suppress.h"

namespace zu {
namespace {

using test::At;
using test::Frame;
using test::Paint;
using SuppressTest = test::FrameTest;

// One pixel of 200 on a field of 100 gives the mean (8 * 100 + 200) / 9 = 111, both at the impulse
// and at each of its eight neighbours. The impulse is 89 away from that mean and is replaced in
// both cases. A neighbour is 11 away, so threshold 10 replaces it and threshold 12 keeps it.
TEST_F(SuppressTest, AnImpulseAndItsNeighboursMeetTheThreshold) {
  struct Case { uint16_t threshold; int impulse, neighbour; } cases[] = {{10, 111, 111}, {12, 111, 100}};
  for (const Case& c : cases) {
    test::FillFrame(100);
    At(200, 200) = 200;
    WorkWindow = {150, 150, 250, 250};
    SuppressWindow(c.threshold);
    EXPECT_EQ(At(200, 200), c.impulse) << c.threshold;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) {
          EXPECT_EQ(At(200 + dx, 200 + dy), c.neighbour) << c.threshold;
        }
    // Two columns away, the 3 × 3 square no longer reaches the impulse.
    EXPECT_EQ(At(202, 200), 100);
  }
}

// The 3 × 3 mean of the unfiltered frame, replacing every inner pixel at threshold 0.
void ExpectMeanFiltered(const std::vector<uint8_t>& original, const Rect& w) {
  auto pixel = [&](int x, int y) { return original[512 * y + x]; };
  int wrong = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // The window's edges are inclusive and stay unfiltered: left 300 and right 302 leave only
      // column 301 as inner.
      const bool inner = x > w.left && x < w.right && y > w.top && y < w.bottom;
      int expected = pixel(x, y);
      if (inner) {
        int sum = 0;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i) sum += pixel(x + i, y + j);
        expected = sum / 9;
      }
      wrong += At(x, y) != expected;
    }
  EXPECT_EQ(wrong, 0) << w.left << "," << w.top << "-" << w.right << "," << w.bottom;
}

TEST_F(SuppressTest, EveryFilteredRowLandsInItsOwnRowAndTheBorderStays) {
  const Rect windows[] = {{10, 20, 17, 26},     // 8 wide, 7 high
                          {300, 301, 302, 303},  // 3 × 3: one inner pixel
                          {5, 40, 60, 41 + 44},  // even height
                          {0, 0, 511, 511}};
  for (const Rect& w : windows) {
    Paint([](int x, int y) { return uint8_t((x * 37) ^ (y * 101)); });
    // A copy taken before filtering, because the expected means must come from the source pixels
    // and not from rows already replaced.
    const auto original = Frame();
    WorkWindow = w;
    SuppressWindow(0);
    ExpectMeanFiltered(original, w);
  }
}

// A pixel and its mean differ by at most 255, so a threshold of 256 is out of reach. A window one
// or two pixels wide or high has no inner pixel, even at threshold 0.
TEST_F(SuppressTest, LargeThresholdsAndSmallWindowsChangeNothing) {
  struct Case { Rect window; uint16_t threshold; } cases[] = {
      {{0, 0, 511, 511}, 256}, {{0, 0, 511, 511}, 65535}, {{5, 5, 6, 90}, 0}, {{5, 5, 90, 6}, 0},
      {{7, 7, 7, 7}, 0}};
  for (const Case& c : cases) {
    Paint([](int x, int y) { return uint8_t(x * y); });
    const auto original = Frame();
    WorkWindow = c.window;
    SuppressWindow(c.threshold);
    EXPECT_EQ(Frame(), original) << c.window.right << " " << c.threshold;
  }
}

}  // namespace
}  // namespace zu
