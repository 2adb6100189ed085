// The automatic threshold: smoothing, background peak, half-width and the proposal.
#include "pointops/autothreshold.h"
#include "services/settings.h"
#include "zu_test.h"

namespace zu {
namespace {

// A bright background at raw level 201 and a shoulder at 210: after smoothing the peak is
// first reached at index 199 (P = 200) and the last count of at least half height is at 210.
void BrightBackground(uint16_t* h) {
  std::fill(h, h + 256, uint16_t{0});
  h[201] = 10368;
  h[210] = 6016;
}

TEST(AutoThresholdTest, SmoothsInPlaceWithDivisorTwo) {
  uint16_t h[256] = {};
  h[10] = 4;
  h[254] = 6;
  h[255] = 8;
  int16_t peak, width;
  AutoThreshold(h, peak, width);
  EXPECT_EQ(h[7], 0);
  EXPECT_EQ(h[8], 2);
  EXPECT_EQ(h[9], 2);
  EXPECT_EQ(h[10], 2);
  EXPECT_EQ(h[11], 0);
  EXPECT_EQ(h[252], 3);   // (0 + 0 + 6) >> 1
  EXPECT_EQ(h[253], 7);
  EXPECT_EQ(h[254], 6);   // the last two are left as they are
  EXPECT_EQ(h[255], 8);
}

TEST(AutoThresholdTest, BrightBackgroundProposesBelowThePeak) {
  uint16_t h[256];
  BrightBackground(h);
  ThrOfs = 2.5f;
  int16_t peak, width;
  EXPECT_EQ(AutoThreshold(h, peak, width), 175);
  EXPECT_EQ(peak, 200);
  EXPECT_EQ(width, 10);
}

TEST(AutoThresholdTest, DarkBackgroundProposesAboveThePeak) {
  uint16_t h[256] = {};
  h[30] = 5000;  // smoothed to 2500 at 28 … 30: the first count of at least half height
  h[41] = 9000;  // peak at smoothed 39, P = 40
  BgrLvl = 0;
  ThrOfs = 1.5f;
  int16_t peak, width;
  EXPECT_EQ(AutoThreshold(h, peak, width), 58);  // 40 + 12 · 1.5
  EXPECT_EQ(peak, 40);
  EXPECT_EQ(width, 12);
}

TEST(AutoThresholdTest, ProposalsStayInsideOneTo254) {
  struct Case { float offset; int16_t background; int16_t expected; } cases[] = {
      {100.0f, 128, 1}, {-100.0f, 128, 254}, {1e30f, 0, 254}, {-1e30f, 0, 1}, {19.95f, 128, 1},
      {17.25f, 128, 27}, {19.8f, 128, 2}};
  for (const Case& c : cases) {
    uint16_t h[256];
    BrightBackground(h);
    ThrOfs = c.offset;
    BgrLvl = c.background;
    int16_t peak, width;
    EXPECT_EQ(AutoThreshold(h, peak, width), c.expected) << c.offset;
  }
}

TEST(AutoThresholdTest, AnEmptyHistogramStillGivesAUsableHalfWidth) {
  uint16_t h[256] = {};
  ThrOfs = 1.0f;
  int16_t peak, width;
  const int16_t proposal = AutoThreshold(h, peak, width);
  EXPECT_EQ(peak, 1);
  EXPECT_GE(width, 1);
  EXPECT_GE(proposal, 1);
  EXPECT_LE(proposal, 254);
}

TEST(AutoThresholdTest, TheHalfWidthIsRaisedToOneOnlyAfterTheProposal) {
  uint16_t h[256] = {};
  // Smoothed 500, 1000, 1500, 1000, 500 at 98 … 102: P = 101 and the walk down stops at 101.
  h[100] = h[101] = h[102] = 1000;
  ThrOfs = 3.0f;
  int16_t peak, width;
  EXPECT_EQ(AutoThreshold(h, peak, width), 101);
  EXPECT_EQ(peak, 101);
  EXPECT_EQ(width, 1);
}

}  // namespace
}  // namespace zu
