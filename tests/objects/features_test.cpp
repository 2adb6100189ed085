// The measured features of known objects and their world, limits and buffer forms.
#include <cmath>
#include <numbers>

#include "objects_fixture.h"

namespace zu::test {
namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

struct Expected {
  const char* what;
  int left, top, right, bottom;
  double x, y, area, perimeter, degrees, small, large, kForm;
};

// Objects of level 0 on 128 in a 64 × 64 window at the frame's top-left corner, seeded at
// their top-left pixel, default parameters; two decimals.
TEST_F(ObjectsTest, FeaturesOfKnownObjects) {
  const Expected cases[] = {
      {"10 x 10 square", 20, 21, 29, 30, 24.50, 485.50, 100, 39.14, 135.00, 13.73, 9.49, 1.10},
      {"7 x 7 square", 20, 21, 26, 27, 23.00, 487.00, 48, 27.14, 0.00, 7.00, 7.00, 1.11},
      {"20 x 4 bar", 20, 21, 39, 24, 29.50, 488.50, 80, 44.07, 179.55, 4.13, 19.02, 1.39},
      {"8 x 3 bar", 20, 21, 27, 23, 23.67, 489.00, 24, 18.61, 0.00, 3.00, 7.00, 1.07},
      // Mxx = Mxy = 0 standing, Myy = Mxy = 0 lying; only the seed and the even-numbered of
      // the 7 points enter the axes, and only the pixels off the seed's colour the centroid.
      {"1 x 10 standing", 20, 21, 20, 30, 20.00, 485.00, 10, 21.14, 90.00, 1.00, 7.00, 1.89},
      {"10 x 1 lying", 20, 21, 29, 21, 25.00, 490.00, 10, 21.14, 0.00, 1.00, 7.00, 1.89},
  };
  MinObj = 1;
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.what);
    Block(1, 1, 62, 62, 128);
    Block(c.left, c.top, c.right, c.bottom);
    FoundCount = 0;
    ASSERT_EQ(TraceAndFill(c.left, c.top), 0);
    ASSERT_EQ(FoundCount, 1);
    float view[kFeatureCount];
    ViewFeatures(0, view);
    EXPECT_NEAR(view[kXCentr], c.x, 0.005);
    EXPECT_NEAR(view[kYCentr], c.y, 0.005);
    EXPECT_NEAR(view[kArea], c.area, 0.005);
    EXPECT_NEAR(view[kPerimtr], c.perimeter, 0.005);
    EXPECT_NEAR(view[kDirect], c.degrees, 0.005);
    EXPECT_NEAR(view[kMinAxis], c.small, 0.005);
    EXPECT_NEAR(view[kMaxAxis], c.large, 0.005);
    EXPECT_NEAR(view[kKForm], c.kForm, 0.005);
    EXPECT_NEAR(ShapeFactor(view[kPerimtr], view[kArea]), c.kForm, 0.005);
  }
}

// 45,000 counted pixels around column 350: Σx² passes 2³², and a 32-bit sum would turn the
// square's direction away from 135 degrees.
TEST_F(ObjectsTest, LargeObjectsKeepExactMoments) {
  WorkWindow = {0, 0, 511, 511};
  PaintWindowBorder();
  Block(200, 100, 499, 399);
  FreeContourPoints();
  ASSERT_TRUE(AllocContourPoints());
  ASSERT_EQ(TraceAndFill(200, 100), 0);
  const std::vector<float> row = Row(0);
  EXPECT_FLOAT_EQ(row[0], 349.5f);
  EXPECT_FLOAT_EQ(row[1], 261.5f);
  EXPECT_EQ(row[2], 90000);
  EXPECT_NEAR(row[4] * kDegrees, 135, 1e-4);
  EXPECT_NEAR(row[5], 300 * std::sqrt(2.0), 2);
}

TEST_F(ObjectsTest, WorldFormsFollowScaleAndDirect) {
  MinObj = 1;
  Block(20, 21, 29, 30);
  ASSERT_EQ(TraceAndFill(20, 21), 0);
  float view[kFeatureCount];

  Scale = 2;
  ViewFeatures(0, view);
  EXPECT_NEAR(view[kArea], 400, 0.005);
  EXPECT_NEAR(view[kPerimtr], 78.28, 0.005);
  EXPECT_NEAR(view[kMinAxis], 27.46, 0.005);
  EXPECT_NEAR(view[kRadius], 2 * std::sqrt(100 / std::numbers::pi), 1e-4);
  EXPECT_NEAR(view[kKForm], 1.10, 0.005);

  Scale = 1;
  Direct = 1.5708f;
  ViewFeatures(0, view);
  EXPECT_NEAR(view[kXCentr], 485.5, 0.01);
  EXPECT_NEAR(view[kYCentr], -24.5, 0.01);
  EXPECT_NEAR(view[kDirect], 135 - 90, 0.01);  // relative to Direct, not wrapped

  float buffer[7];
  BufferRow(0, buffer);
  EXPECT_NEAR(buffer[0], 485.5, 0.01);
  EXPECT_NEAR(buffer[4], 135, 0.005);  // degrees without Direct
  EXPECT_NEAR(BufferRadius(buffer[2]), std::sqrt(100 / std::numbers::pi), 1e-4);
}

TEST_F(ObjectsTest, LimitsSeeTheDirectionWithinZeroToPi) {
  struct {
    float theta, direct;
    double limitDegrees, viewDegrees;
  } const cases[] = {
      {0.5f, 0.25f, 14.32, 14.32},
      {0.25f, 0.5f, 165.68, -14.32},      // below 0: one half-turn up
      {3.0f, -0.5f, 20.54, 200.54},      // above π: one half-turn down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theta);
    LastImageTable[4][0] = c.theta;
    Direct = c.direct;
    float limits[9], view[kFeatureCount];
    LimitFeatures(0, limits);
    ViewFeatures(0, view);
    EXPECT_NEAR(limits[4] * kDegrees, c.limitDegrees, 0.01);
    EXPECT_NEAR(view[kDirect], c.viewDegrees, 0.01);
  }
}

TEST_F(ObjectsTest, LimitsSeeWorldLengthsAndTheirRatio) {
  const float row[7] = {24.5f, 485.5f, 100, 39.14f, 0, 13.73f, 9.49f};
  for (int c = 0; c < 7; ++c) LastImageTable[c][0] = row[c];
  Scale = 3;
  ShiftX = 10;
  ShiftY = -5;
  float limits[9];
  LimitFeatures(0, limits);
  EXPECT_NEAR(limits[0], 3 * 24.5 + 10, 1e-3);
  EXPECT_NEAR(limits[1], 3 * 485.5 - 5, 1e-3);
  EXPECT_NEAR(limits[2], 900, 1e-3);
  EXPECT_NEAR(limits[3], 3 * 39.14, 1e-3);
  EXPECT_NEAR(limits[5], 3 * 13.73, 1e-3);
  EXPECT_NEAR(limits[6], 3 * 9.49, 1e-3);
  EXPECT_NEAR(limits[7], 1.10, 0.005);
  EXPECT_NEAR(limits[8], 9.49 / 13.73, 1e-4);
  // A shape factor below 1 (an outline shorter than a circle's) is taken as 1.
  EXPECT_EQ(ShapeFactor(10, 100), 1);
}

}  // namespace
}  // namespace zu::test
