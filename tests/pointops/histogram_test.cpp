// The sampled window histogram and its bars.
#include "pointops/histogram.h"

#include "frame_fixture.h"
#include "pointops/binarize.h"
#include "pointops/contrast.h"
#include "services/layout.h"

namespace zu {
namespace {

using test::At;
using test::Frame;
using test::Paint;

using HistogramTest = test::FrameTest;

TEST_F(HistogramTest, SamplesEveryFourthColumnAndRowFromTheWindowCorner) {
  // The background value 9 exposes stray samples: if any pixel besides the four intended ones were
  // counted, h[9] would not be 0.
  test::FillFrame(9);
  WorkWindow = {10, 20, 18, 28};
  // Sampled: columns 10 and 14, rows 20 and 24; column 18 and row 28 are the window's last.
  At(10, 20) = 1; At(14, 20) = 2; At(10, 24) = 2; At(14, 24) = 3;
  At(18, 20) = 4; At(10, 28) = 4; At(11, 20) = 4;
  uint16_t h[256];
  // The result is the largest count, not the number of samples: the four samples read 1, 2, 2 and
  // 3, so level 2 wins with 2. The array is passed uninitialised, so the function has to clear it
  // itself.
  EXPECT_EQ(ComputeWindowHistogram(h), 2);
  EXPECT_EQ(h[1], 1);
  EXPECT_EQ(h[2], 2);
  EXPECT_EQ(h[3], 1);
  EXPECT_EQ(h[4], 0);
  EXPECT_EQ(h[9], 0);
}

TEST_F(HistogramTest, TheWholeFrameGives128By128Samples) {
  Paint([](int x, int) { return uint8_t(x < 256 ? 0 : 255); });
  uint16_t h[256];
  // Each half holds 64 sampled columns of 128 rows, 64 · 128 = 8192.
  EXPECT_EQ(ComputeWindowHistogram(h), 8192);
  EXPECT_EQ(h[0], 8192);
  EXPECT_EQ(h[255], 8192);
}

TEST_F(HistogramTest, LevelPositionsSpanTheInfoPanel) {
  // Five levels take three columns: 100 · 3 / 5 = 60 gives 483 + 60 = 543, and level 255 ends at
  // 483 + 153 = 636. Neighbouring levels can therefore share a column.
  EXPECT_EQ(HistogramX(0), 483);
  EXPECT_EQ(HistogramX(100), 543);
  EXPECT_EQ(HistogramX(255), 636);
}

TEST_F(HistogramTest, TheTallestBarReachesThePanelTop) {
  ClearInfoPanel();
  uint16_t h[256] = {};
  h[100] = 50;
  h[200] = 25;
  DrawHistogram(h, 50);
  // Level 100 is drawn at columns 543 and 544; the outline runs up and down column 543 and
  // along the bottom row.
  EXPECT_EQ(test::CountColor(544, 42, 544, 223, GreyLut[100]), 182);
  EXPECT_EQ(test::Pixel(543, 42), 7);
  // Half the count, half the height: (224 − 182 · 25 / 50) = 133.
  const int x = HistogramX(200) + 1;
  EXPECT_EQ(test::CountColor(x, 133, x, 223, GreyLut[200]), 91);
  EXPECT_EQ(test::Pixel(x, 132), 0);
}

TEST_F(HistogramTest, AWindowWithoutSamplesDrawsFlatBars) {
  test::FillFrame(100);
  WorkWindow = {40, 40, 40, 300};  // one column: nothing is sampled
  uint16_t h[256];
  ASSERT_EQ(ComputeWindowHistogram(h), 0);
  ClearInfoPanel();
  // The peak is 0 here, so the bar height cannot come from a plain division by it. Rows 43 to 223
  // stay black over all 154 columns, and only the bottom row 224 is drawn.
  DrawHistogram(h, 0);
  EXPECT_EQ(test::CountColor(483, 43, 636, 223, 0), 154 * 181);
  EXPECT_EQ(test::CountColor(483, 224, 636, 224, 0), 0);
}

TEST_F(HistogramTest, TheCommandsThatShowItGiveTheStatusPanelBackAndLeaveThePanelBlack) {
  struct Case { const char* name; const char* key; void (*command)(); } cases[] = {
      {"binarization accepted", "Enter", [] { BinarizeCommand(); }},
      {"binarization cancelled", "Esc", [] { BinarizeCommand(); }},
      {"contrast", "Esc", ContrastCommand}};
  Paint([](int x, int y) { return uint8_t(x ^ y); });
  WorkWindow = {100, 60, 200, 260};
  for (const Case& c : cases) {
    test::Press("Right");
    test::QueueKey(c.key);
    c.command();
    // The whole panel must be colour 0, so the expected count is its area with both edges
    // included. The height 201 below counts both edges as well: 260 − 60 + 1.
    const Rect& p = InfoPanelRect;
    EXPECT_EQ(test::CountColor(p.left, p.top, p.right, p.bottom, 0),
              (p.right - p.left + 1) * (p.bottom - p.top + 1)) << c.name;
    EXPECT_EQ(test::TextAt(488, 8, 5, TextColor), "Left:") << c.name;
    EXPECT_EQ(test::TextAt(528, 8, 3, TextColor), "100") << c.name;
    EXPECT_EQ(test::TextAt(550, 24, 7, TextColor), "Height:") << c.name;
    EXPECT_EQ(test::TextAt(606, 24, 3, TextColor), "201") << c.name;
  }
}

}  // namespace
}  // namespace zu
