// The outline tracer: start kinds, the points kept, the border count, and the size of the
// point block against the longest outline a window can hold.
#include <random>
#include <utility>
#include <vector>

#include "objects_fixture.h"

namespace zu::test {
namespace {

using Points = std::vector<std::pair<int, int>>;

Points Outline() {
  Points points;
  for (int i = 0; i < ContourPointCount; i += 2) points.emplace_back(ContourPoints[i], ContourPoints[i + 1]);
  return points;
}

struct Rectangle {
  int left, top, right, bottom;
};

struct OutlineCase {
  const char* what;
  std::vector<Rectangle> pixels;
  int seedX, seedY;
  Points points;
};

TEST_F(ObjectsTest, OutlinesKeepTheSeedAndEveryThirdPosition) {
  const OutlineCase cases[] = {
      {"single pixel", {{20, 21, 20, 21}}, 20, 21, {{20, 21}}},
      // Kind Right: the virtual move, then back to the seed and into the start again.
      {"horizontal pair", {{20, 21, 21, 21}}, 20, 21, {{20, 21}, {21, 21}}},
      {"vertical pair from below (kind Up)", {{20, 21, 20, 22}}, 20, 22, {{20, 22}, {20, 21}}},
      {"vertical pair from above (kind Down)", {{20, 21, 20, 22}}, 20, 21, {{20, 21}, {20, 22}}},
      // The left neighbour is never looked at: the scan always comes from that side.
      {"seed right of its only neighbour", {{20, 21, 21, 21}}, 21, 21, {{21, 21}}},
      // 13 moves: the corners, and the seed again after move 12.
      {"4 x 4 square", {{20, 21, 23, 24}}, 20, 21,
       {{20, 21}, {23, 21}, {23, 24}, {20, 24}, {20, 21}}},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.what);
    Block(1, 1, 62, 62, 128);
    for (const Rectangle& r : c.pixels) Block(r.left, r.top, r.right, r.bottom);
    MinObj = 1;
    EXPECT_EQ(TraceContour(c.seedX, c.seedY, 5), 1);
    EXPECT_EQ(Outline(), c.points);
    EXPECT_EQ(SeedX[5], c.seedX);
    EXPECT_EQ(SeedY[5], c.seedY);
  }
}

TEST_F(ObjectsTest, SquaresHaveOnePointPerThreeMovesAndMinObjDecides) {
  struct {
    int side, points;
  } const cases[] = {{4, 5}, {5, 6}, {6, 8}, {10, 13}};
  MinObj = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    Block(1, 1, 62, 62, 128);
    Block(20, 21, 19 + c.side, 20 + c.side);
    BorderCount[0] = -1;
    int16_t accepted = TraceContour(20, 21, 0);
    EXPECT_EQ(ContourPointCount, 2 * c.points);
    EXPECT_EQ(accepted, c.points >= 8 ? 1 : 0);
    // The border count is written only for an accepted object.
    EXPECT_EQ(BorderCount[0], accepted ? 0 : -1);
  }
}

TEST_F(ObjectsTest, BorderCountGrowsAlongTheWindowEdgeAndMoreAtCorners) {
  struct {
    const char* what;
    int left;
    int16_t count;
  } const cases[] = {{"top row", 20, 5}, {"top-left corner", 1, 8}};
  MinObj = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Block(1, 1, 62, 62, 128);
    Block(c.left, 1, c.left + 4, 3);
    ASSERT_EQ(TraceContour(c.left, 1, 0), 1);
    EXPECT_EQ(BorderCount[0], c.count);
  }
}

// Every move of an outline takes a different step between two pixels, so a tree-shaped object
// (no loops) is walked along both sides of each of its p − 1 steps: with the virtual first move
// that is 2p − 1 moves and 1 + (2p − 1) / 3 points.
TEST(ContourCapacity, TheWholeWindowsLongestCombOutlineIsKeptWhole) {
  WorkWindow = {0, 0, 511, 511};
  std::vector<uint8_t> frame(512 * 512, 128);
  ImageFrame = frame.data();
  MinObj = 8;
  int pixels = 0;
  for (int x = 1; x <= 510; ++x, ++pixels) frame[512 + x] = 0;
  for (int x = 1; x <= 510; x += 2)
    for (int y = 2; y <= 510; ++y, ++pixels) frame[512 * y + x] = 0;
  ASSERT_TRUE(AllocContourPoints());
  ASSERT_EQ(TraceContour(1, 1, 0), 1);
  int points = 1 + (2 * pixels - 1) / 3;
  EXPECT_GT(points, 80000);
  EXPECT_EQ(ContourPointCount, 2 * points);
  EXPECT_LE(ContourPointCount, ContourCapacity);
  FreeContourPoints();
  ImageFrame = nullptr;
}

// Random objects in small windows, each traced from every one of its pixels into a block far
// larger than needed: no outline is longer than the block the window gets for what it holds.
TEST(ContourCapacity, NoOutlineInAWindowOutgrowsItsBlock) {
  std::vector<uint8_t> frame(512 * 512);
  ImageFrame = frame.data();
  MinObj = 1;
  BgrLvl = 128;
  std::vector<int16_t> roomy(1 << 16);
  std::mt19937 random(7);
  for (int side : {3, 4, 5, 6, 8, 11}) {
    SCOPED_TRACE(side);
    WorkWindow = {0, 0, static_cast<int16_t>(side - 1), static_cast<int16_t>(side - 1)};
    for (int trial = 0; trial < 300; ++trial) {
      std::fill(frame.begin(), frame.end(), 128);
      for (int y = 1; y < side - 1; ++y)
        for (int x = 1; x < side - 1; ++x)
          if (static_cast<int>(random() % 100) < 40 + trial % 50) frame[512 * y + x] = 0;
      ASSERT_TRUE(AllocContourPoints());
      const int32_t capacity = ContourCapacity;
      int16_t* block = ContourPoints;
      ContourPoints = roomy.data();
      ContourCapacity = static_cast<int32_t>(roomy.size());
      int32_t longest = 0;
      for (int y = 1; y < side - 1; ++y)
        for (int x = 1; x < side - 1; ++x)
          if (frame[512 * y + x] == 0) {
            TraceContour(x, y, 0);
            longest = std::max(longest, ContourPointCount);
          }
      ASSERT_LE(longest, capacity) << "trial " << trial;
      ContourPoints = block;
      FreeContourPoints();
    }
  }
  ImageFrame = nullptr;
}

TEST_F(ObjectsTest, PointsBeyondTheBlockAreNotStored) {
  Block(20, 21, 29, 30);
  ContourCapacity = 6;
  ContourPoints[6] = 12345;
  TraceContour(20, 21, 0);
  EXPECT_EQ(ContourPointCount, 6);
  EXPECT_EQ(ContourPoints[6], 12345);
}

// An object whose border was painted over after it was found (the frame changed since) runs
// into the frame's edge; the tracer takes what lies beyond for background.
TEST_F(ObjectsTest, TracerTakesBeyondTheFrameEdgeForBackground) {
  MinObj = 1;
  Block(10, 10, 15, 12);
  ASSERT_EQ(TraceContour(10, 10, 0), 1);
  Points inside;
  for (const auto& [x, y] : Outline()) inside.emplace_back(x - 10, y - 10);
  Block(10, 10, 15, 12, 128);
  Block(0, 0, 5, 2);
  ASSERT_EQ(TraceContour(0, 0, 0), 1);
  EXPECT_EQ(Outline(), inside);
}

}  // namespace
}  // namespace zu::test
