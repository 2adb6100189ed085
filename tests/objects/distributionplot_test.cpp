// The distribution chart: x labels and grid, the y unit and its labels, the bars.
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "objects/distributionplot.h"
#include "services/layout.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using DistributionPlotTest = ScreenTest;

// The statistics command's plot rectangle and the drawing area inside its margins.
constexpr int kLeft = 3, kTop = 48, kRight = 476, kBottom = 476;
constexpr int kAreaLeft = kLeft + 64, kAreaTop = kTop + 8, kAreaRight = kRight - 24,
              kAreaBottom = kBottom - 32;
constexpr int kGrid = 9, kPlot = 5;

int BinColumn(int bin, int bins) { return kAreaLeft + bin * (kAreaRight - kAreaLeft) / bins; }

void Plot(const std::vector<float>& bins, float lo, float hi) {
  PlotDistribution(kLeft, kTop, kRight, kBottom, bins.data(), lo, hi, int16_t(bins.size()));
}

// Bins 0 … nb - 1 over the range 0 … nb, so that each label is the number of its bin.
TEST_F(DistributionPlotTest, XLabelsAtMostFiveAndTheRightEnd) {
  struct Case {
    int bins;
    std::vector<int> labelled;
  } cases[] = {
      {15, {0, 3, 6, 9, 12}},
      {10, {0, 2, 4, 6, 8}},
      {5, {0, 1, 2, 3, 4}},
      {128, {0, 22, 44, 66, 88}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bins);
    Plot(std::vector<float>(c.bins, 0), 0, float(c.bins));
    std::set<int> gridColumns;
    for (size_t j = 1; j < c.labelled.size(); ++j)
      gridColumns.insert(BinColumn(c.labelled[j], c.bins));
    for (int x = kAreaLeft; x <= kAreaRight; ++x)
      EXPECT_EQ(CountColor(x, kAreaTop, x, kAreaBottom, kGrid) > 0, gridColumns.count(x) == 1)
          << "column " << x;
    std::vector<std::pair<int, std::string>> labels;
    for (int bin : c.labelled) labels.push_back({BinColumn(bin, c.bins), std::to_string(bin)});
    labels.push_back({kAreaRight, std::to_string(c.bins)});
    for (const auto& [x, text] : labels) {
      const int width = 8 * int(text.size());
      EXPECT_EQ(TextAt(x - width / 2 - 8, kAreaBottom + 12, int(text.size()), TextColor), text);
      EXPECT_GT(CountColor(x, kAreaBottom + 1, x, kAreaBottom + 6, kGrid), 0) << "tick " << x;
    }
    // Without a filled bin there is no y axis and no frame around the drawing area.
    EXPECT_EQ(Pixel(200, kAreaTop - 2), FaceColor);
  }
}

// The y labels from the bottom up, one per grid unit, shortened where "%.4g" has an exponent.
TEST_F(DistributionPlotTest, YUnitIsOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    float largest;
    std::vector<std::string> labels;
  } cases[] = {
      {12, {"0", "2", "4", "6", "8", "10", "12"}},
      {13, {"0", "2", "4", "6", "8", "10", "12", "14"}},
      {100, {"0", "20", "40", "60", "80", "100"}},
      {1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
      {2.5f, {"0", "0.5", "1", "1.5", "2", "2.5"}},
      {1e6f, {"0", "2e5", "4e5", "6e5", "8e5", "1e6"}},
      {5e-5f, {"0", "1e-5", "2e-5", "3e-5", "4e-5", "5e-5"}},
      {5e10f, {"0", "1e10", "2e10", "3e10", "4e10", "5e10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    Plot({c.largest, 0, 0, 0, 0}, 0, 1);
    const int steps = int(c.labels.size()) - 1;
    for (int i = 0; i <= steps; ++i) {
      const std::string& text = c.labels[i];
      const int y = kAreaBottom - i * (kAreaBottom - kAreaTop) / steps;
      const int x = kAreaLeft - 8 * int(text.size()) - 10;
      EXPECT_EQ(TextAt(x, y - 4, int(text.size()), TextColor), text) << "step " << i;
    }
  }
}

// Bin heights 12, 6, 0 and one too small to show, on an axis up to 12.
TEST_F(DistributionPlotTest, BarsRiseToTheirShareOfTheAxis) {
  Plot({12, 6, 0, 0.01f, 0}, 0, 5);
  const int bar0 = 100, bar1 = 180, bar3 = 330;  // columns inside bins 0, 1 and 3
  EXPECT_EQ(Pixel(bar0, kAreaTop), LightColor);
  EXPECT_EQ(Pixel(bar0, 300), FaceColor);
  const int top1 = kAreaBottom - (kAreaBottom - kAreaTop) * 6 / 12;
  EXPECT_EQ(Pixel(bar1, top1 - 1), kPlot);
  EXPECT_EQ(Pixel(bar1, top1), LightColor);
  EXPECT_EQ(Pixel(bar3, kAreaBottom - 1), kPlot);
  EXPECT_EQ(Pixel(bar3, kAreaBottom), kPlot);
  // The sunken frame around the drawing area.
  EXPECT_EQ(Pixel(260, kAreaTop - 2), TextColor);
  EXPECT_EQ(Pixel(260, kAreaBottom + 2), LightColor);
}

// The bar height is figured without rounding the product of the area height and the bin to a
// 32-bit real: 388 × 0.54123712 is a little above 210, 21 pixels of the axis up to 10, which a
// rounded product would make exactly 210 and one pixel lower.
TEST_F(DistributionPlotTest, BarHeightIsNotRoundedBeforeTheDivision) {
  Plot({10, 0.5412371158599854f, 0, 0, 0}, 0, 5);
  const int bar1 = 180;
  EXPECT_EQ(Pixel(bar1, kAreaBottom - 22), LightColor);
  EXPECT_EQ(Pixel(bar1, kAreaBottom - 23), kPlot);
}

// A largest bin that gives no grid (none filled, no finite number, as areas summed past the
// range of a 32-bit real, or one so small that its unit would underflow to 0, as areas with a
// tiny Scale) leaves the drawing area without axis, frame or bars.
TEST_F(DistributionPlotTest, ALargestBinWithoutAGridDrawsAnEmptyChart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const float tiniest = std::numeric_limits<float>::denorm_min();
  const std::vector<float> cases[] = {{0, 0}, {-3, 0}, {nan, 1}, {infinity, 1}, {tiniest, 0}};
  for (const std::vector<float>& bins : cases) {
    SCOPED_TRACE(bins[0]);
    Plot(bins, 0, 2);
    EXPECT_EQ(Pixel(200, kAreaTop - 2), FaceColor);
    EXPECT_EQ(CountColor(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, FaceColor), 0);
    EXPECT_EQ(CountColor(kLeft, kAreaTop, kAreaLeft - 1, kAreaBottom, TextColor), 0);  // no labels
  }
}

}  // namespace
}  // namespace zu::test
