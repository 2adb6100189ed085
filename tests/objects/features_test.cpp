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
    const std::vector<float> row = Row(0);
    EXPECT_NEAR(row[0], c.x, 0.005);
    EXPECT_NEAR(row[1], c.y, 0.005);
    EXPECT_NEAR(row[2], c.area, 0.005);
    EXPECT_NEAR(row[3], c.perimeter, 0.005);
    EXPECT_NEAR(row[4] * kDegrees, c.degrees, 0.005);
    EXPECT_NEAR(row[5], c.small, 0.005);
    EXPECT_NEAR(row[6], c.large, 0.005);
    EXPECT_NEAR(ShapeFactor(row[3], row[2]), c.kForm, 0.005);
  }
}

// 45,000 counted pixels around column 350: Σx² passes 2³², and a 32-bit sum would turn the
// square's direction away from 135 degrees.
TEST_F(ObjectsTest, LargeObjectsKeepExactMoments) {
  WorkWindow = {0, 0, 511, 511};
  FreeContourPoints();
  ASSERT_TRUE(AllocContourPoints());
  PaintWindowBorder();
  Block(200, 100, 499, 399);
  ASSERT_EQ(TraceAndFill(200, 100), 0);
  const std::vector<float> row = Row(0);
  EXPECT_FLOAT_EQ(row[0], 349.5f);
  EXPECT_FLOAT_EQ(row[1], 261.5f);
  EXPECT_EQ(row[2], 90000);
  EXPECT_NEAR(row[4] * kDegrees, 135, 1e-4);
  EXPECT_NEAR(row[5], 300 * std::sqrt(2.0), 2);
}

TEST(WorldPosition, RotatesByDirectThenScalesAndShifts) {
  struct {
    float scale, shiftX, shiftY, direct;
    double x, y;
  } const cases[] = {
      {1, 0, 0, 0, 24.5, 485.5},
      {1, 0, 0, 1.5708f, 485.5, -24.5},  // a quarter turn
      {2, 10, -5, 0, 59, 966},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direct);
    Scale = c.scale;
    ShiftX = c.shiftX;
    ShiftY = c.shiftY;
    Direct = c.direct;
    float x, y;
    WorldPosition(24.5f, 485.5f, x, y);
    EXPECT_NEAR(x, c.x, 0.01);
    EXPECT_NEAR(y, c.y, 0.01);
  }
}

TEST(ShapeFactor, IsTheOutlineOverTheCirclesOfTheSameAreaAndAtLeastOne) {
  EXPECT_NEAR(ShapeFactor(2 * std::sqrt(std::numbers::pi * 100), 100), 1, 1e-6);
  EXPECT_NEAR(ShapeFactor(78.28f, 400), 1.10, 0.005);  // the 10 x 10 square at Scale 2
  EXPECT_EQ(ShapeFactor(10, 100), 1);
}

}  // namespace
}  // namespace zu::test
