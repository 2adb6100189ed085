// Background equalization: frame mean, correction map and its subtraction.
#include "frame_fixture.h"
#include "pointops/equalize.h"

namespace zu {
namespace {

using test::At;
using test::Paint;
using EqualizeTest = test::FrameTest;

struct Mask {
  int size;
  void (*build)(int8_t*, uint8_t);
};
constexpr Mask kMasks[] = {{64, BuildMap64}, {128, BuildMap128}};

void Equalize(const Mask& mask) {
  int8_t map[128 * 128];
  mask.build(map, FrameMean());
  SubtractMap(map);
}

TEST_F(EqualizeTest, TheFrameMeanSamplesEveryFourthPixelOfEveryFourthRow) {
  test::FillFrame(40);
  for (int y = 0; y < 512; y += 4) At(0, y) = 40 + 128;  // one sample column in 128
  At(1, 0) = 255;                                        // not sampled
  EXPECT_EQ(FrameMean(), 41);
}

TEST_F(EqualizeTest, AConstantImageIsLeftAsItIs) {
  for (const Mask& mask : kMasks) {
    test::FillFrame(173);
    Equalize(mask);
    EXPECT_EQ(test::Changed(std::vector<uint8_t>(kFrameBytes, 173), 0, 0, 511, 511), 0) << mask.size;
  }
}

TEST_F(EqualizeTest, MapRowsFollowTheWindowsAndRepeatAtTheEdges) {
  // Row y holds y / 2: window t has the local mean 2t + N − 1 and the frame mean is 127.
  struct Case { const Mask& mask; int row, expected; } cases[] = {
      {kMasks[0], 0, -112}, {kMasks[0], 7, -112}, {kMasks[0], 8, -110}, {kMasks[0], 119, 112},
      {kMasks[0], 127, 112}, {kMasks[1], 15, -96}, {kMasks[1], 16, -94}, {kMasks[1], 111, 96},
      {kMasks[1], 127, 96}};
  Paint([](int, int y) { return uint8_t(y / 2); });
  ASSERT_EQ(FrameMean(), 127);
  for (const Case& c : cases) {
    int8_t map[128 * 128];
    c.mask.build(map, 127);
    EXPECT_EQ(map[128 * c.row], c.expected) << c.mask.size << " row " << c.row;
    EXPECT_EQ(map[128 * c.row + 127], c.expected) << c.mask.size << " row " << c.row;
  }
}

TEST_F(EqualizeTest, SampleColumnsAreOffsetByTwo) {
  // Column x holds x / 2: the samples at 2, 6, 10, … read 1, 3, 5, …, one more than columns
  // 0, 4, 8, … would.
  Paint([](int x, int) { return uint8_t(x / 2); });
  int8_t map[128 * 128];
  BuildMap64(map, 127);
  EXPECT_EQ(map[0], -111);
  EXPECT_EQ(map[8], -109);
  EXPECT_EQ(map[127], 113);
  EXPECT_EQ(map[128 * 64 + 8], -109);
}

TEST_F(EqualizeTest, HalvesOf50And150Become100AwayFromTheEdge) {
  // Map columns whose windows lie wholly on one side: the 64 mask reaches 60 pixels to the
  // right of its first sample column, the 128 mask 124.
  struct Case { const Mask& mask; int leftEnd, rightStart; } cases[] = {
      {kMasks[0], 224, 284}, {kMasks[1], 192, 316}};
  for (const Case& c : cases) {
    Paint([](int x, int) { return uint8_t(x < 256 ? 50 : 150); });
    ASSERT_EQ(FrameMean(), 100);
    Equalize(c.mask);
    for (int y : {0, 255, 511}) {
      for (int x = 0; x < c.leftEnd; ++x) ASSERT_EQ(At(x, y), 100) << c.mask.size << " x " << x;
      for (int x = c.rightStart; x < 512; ++x) ASSERT_EQ(At(x, y), 100) << c.mask.size << " x " << x;
    }
    // A window across the edge sees some of the bright half and lifts the dark side less.
    EXPECT_EQ(At(250, 100), c.mask.size == 64 ? 57 : 54);
  }
}

TEST_F(EqualizeTest, TheCorrectionStopsAt127AlsoInTheFirstMapColumns) {
  // A black left quarter on white: the frame mean is 191, the local mean 0 is 191 below it.
  Paint([](int x, int) { return uint8_t(x < 128 ? 0 : 255); });
  ASSERT_EQ(FrameMean(), 191);
  Equalize(kMasks[0]);
  for (int x = 0; x < 96; ++x) ASSERT_EQ(At(x, 300), 127) << x;
  EXPECT_EQ(At(400, 300), 191);
}

}  // namespace
}  // namespace zu
