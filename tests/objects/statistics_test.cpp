// The statistics command: the feature list, mean and deviation, the range and the bins.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "objects/objectdata.h"
#include "objects/statistics.h"
#include "objview_fixture.h"
#include "platform/farheap.h"
#include "services/layout.h"
#include "services/settings.h"
#include "services/settings_files.h"

namespace zu::test::objview {
namespace {

using StatisticsTest = ObjectTablesTest;

enum Column { kX = 0, kY = 1, kArea = 2, kPerimeter = 3 };

// Committed buffer rows with the given values in one column; the other columns hold 1.
void FillBuffer(Column column, const std::vector<float>& values) {
  CommittedCount = static_cast<int16_t>(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    for (auto& c : ObjectBuffer) c[i] = 1;
    ObjectBuffer[column][i] = values[i];
  }
}

// The keys that pick feature `index` from the list, which starts at its remembered item.
std::vector<std::string> Choosing(int index) {
  std::vector<std::string> keys;
  for (int i = FeatureList[9].index; i < index; ++i) keys.push_back("Down");
  keys.push_back("Enter");
  return keys;
}

void Choose(int index) { Type(Choosing(index)); }

// The text drawn in TextColor at (x, y) reads as expected.
void ExpectText(int x, int y, const std::string& expected) {
  int length = 0;
  for (unsigned char c : expected) length += (c & 0xC0) != 0x80;
  EXPECT_EQ(TextAt(x, y, length, TextColor), expected) << "at " << x << ", " << y;
}

TEST_F(StatisticsTest, HeaderShowsCountMeanAndSampleDeviation) {
  FillBuffer(kArea, {2, 6});
  ImageCount = 1;
  Choose(2);
  FeatureStatistics();
  EXPECT_FALSE(InputPending());
  ExpectText(64, 16, "Frequence of");
  ExpectText(64, 32, "Area ranges");
  ExpectText(175, 16, "Объектов = 2  Измерений = 1");
  ExpectText(175, 32, "Среднее = 4  С.К.О.= 2.828");
  EXPECT_EQ(FeatureList[9].index, 2);
}

TEST_F(StatisticsTest, RadiusAndShapeFactorAreDerivedFromAreaAndPerimeter) {
  const double pi = std::numbers::pi;
  FillBuffer(kArea, {float(4 * pi), float(16 * pi)});  // radii 2 and 4
  Choose(4);
  FeatureStatistics();
  ExpectText(175, 32, "Среднее = 3  С.К.О.= 1.414");

  // Shape factors 1.5 and, below 1, raised to 1.
  ObjectBuffer[kPerimeter][0] = float(1.5 * 2 * std::sqrt(pi * ObjectBuffer[kArea][0]));
  ObjectBuffer[kPerimeter][1] = 1;
  Choose(5);
  FeatureStatistics();
  ExpectText(175, 32, "Среднее = 1.25  С.К.О.= 0.3536");
  ExpectText(64, 32, "KForm ranges");
}

TEST_F(StatisticsTest, ObjectsBeyondTheBufferAreNotCounted) {
  BufNmb = 4;
  FillBuffer(kX, {1, 2, 3, 4, 5});
  CommittedCount = 3;
  AcceptedCount = 2;
  Choose(0);
  FeatureStatistics();
  ExpectText(175, 16, "Объектов = 4  Измерений = 0");
  ExpectText(175, 32, "Среднее = 2.5  С.К.О.= 1.291");
}

TEST_F(StatisticsTest, EqualValuesFallIntoTheMiddleBin) {
  FillBuffer(kX, {7, 7, 7, 7, 7});
  Choose(0);
  FeatureStatistics();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(HistogramBins[i], i == 7 ? 5 : 0) << "bin " << i;
}

// The data spread 300 times HstFct 10 is narrower than the default limits but wider than 0 … 512.
TEST_F(StatisticsTest, LimitsFrameTheChartUnlessTheyAreTooWide) {
  struct Case {
    float lo, hi;
    int bins[3];  // of the values 100, 250, 400
    const char* rightLabel;
  } cases[] = {
      {-1000000, 1000000, {0, 7, 14}, "400"},
      {0, 512, {2, 7, 11}, "512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rightLabel);
    LimitMin[0] = c.lo;
    LimitMax[0] = c.hi;
    FillBuffer(kX, {100, 250, 400});
    Choose(0);
    FeatureStatistics();
    for (int i = 0; i < 15; ++i) {
      const int expected = (i == c.bins[0]) + (i == c.bins[1]) + (i == c.bins[2]);
      EXPECT_EQ(HistogramBins[i], expected) << "bin " << i;
    }
    // The right end of the x axis, column 452, labelled below the chart.
    EXPECT_EQ(TextAt(452 - 12 - 8, 456, 3, TextColor), c.rightLabel);
  }
}

TEST_F(StatisticsTest, AreaModeSumsTheAreasOfEachRange) {
  ArHst = 1;
  FillBuffer(kX, {100, 100, 400});
  ObjectBuffer[kArea][0] = 10;
  ObjectBuffer[kArea][1] = 20;
  ObjectBuffer[kArea][2] = 5;
  Choose(0);
  FeatureStatistics();
  EXPECT_EQ(HistogramBins[0], 30);
  EXPECT_EQ(HistogramBins[14], 5);
  ExpectText(64, 16, "Areas of");
}

TEST_F(StatisticsTest, BinCountAbove128IsLoweredAndSavedSo) {
  HstDim = 200;
  FillBuffer(kX, {1, 2});
  Choose(0);
  FeatureStatistics();
  EXPECT_EQ(HstDim, 128);
  EXPECT_EQ(HistogramBins[127], 1);
  ASSERT_EQ(WriteSettingsFile(ParamTable), 1);
  EXPECT_NE(ReadFile("zu.prm").find("HstDim 128\n"), std::string::npos);
}

TEST_F(StatisticsTest, TooFewObjectsOrEscDrawNothing) {
  const std::vector<uint8_t> screen = CopyRect(0, 0, 639, 479);
  FillBuffer(kX, {1});
  FeatureStatistics();  // no input queued: the list must not open
  // Two accepted, but a buffer of one row holds only one of them: no deviation to give.
  BufNmb = 1;
  AcceptedCount = 1;
  FeatureStatistics();
  BufNmb = 1000;
  AcceptedCount = 0;
  FillBuffer(kX, {1, 2});
  Type({"Down", "Esc"});
  FeatureStatistics();
  EXPECT_FALSE(InputPending());
  EXPECT_EQ(CopyRect(0, 0, 639, 479), screen);
}

TEST_F(StatisticsTest, TheListIgnoresTheKeysThatLeaveAMenu) {
  FillBuffer(kY, {3, 5});
  Type({"Ins", "Del", "Left", "Right", "Down", "Enter"});
  FeatureStatistics();
  EXPECT_FALSE(InputPending());
  ExpectText(64, 32, "Y_centr ranges");
}

TEST_F(StatisticsTest, ListRemembersTheLastChoice) {
  FillBuffer(kX, {3, 5});
  Choose(3);
  FeatureStatistics();
  QueueKey("Enter");
  FeatureStatistics();
  ExpectText(64, 32, "Perimtr ranges");
}

TEST_F(StatisticsTest, NoMemoryForDerivedValuesDrawsNoChart) {
  FillBuffer(kArea, {3, 5});
  SetFarHeapBudget(FarHeapInUse());
  std::vector<std::string> keys = Choosing(4);
  keys.push_back("Enter");  // "Not free memory"
  Type(keys);
  FeatureStatistics();
  EXPECT_FALSE(InputPending());
  EXPECT_EQ(CountColor(2, 2, 477, 48, FaceColor), 0);
}

}  // namespace
}  // namespace zu::test::objview
