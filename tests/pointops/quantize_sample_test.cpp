// Quantization of the grey levels and sampling of the frame.
#include <set>

#include "frame_fixture.h"
#include "pointops/quantize.h"
#include "pointops/sample.h"

namespace zu {
namespace {

using test::At;
using test::Frame;
using test::Paint;

using QuantizeTest = test::FrameTest;
using SampleTest = test::FrameTest;

// Every grey level twice in every row.
void Ramp() {
  test::Paint([](int x, int) { return uint8_t(x); });
}

std::set<int> Levels() {
  std::set<int> levels;
  for (uint32_t i = 0; i < kFrameBytes; ++i) levels.insert(ImageFrame[i]);
  return levels;
}

TEST_F(QuantizeTest, LevelsAreMultiplesOfTheStepTruncated) {
  struct Case { int16_t levels; std::set<int> expected; } cases[] = {
      {4, {0, 64, 128, 192}}, {3, {0, 85, 170}}, {1, {0}}};
  for (const Case& c : cases) {
    Ramp();
    Quantize(c.levels);
    EXPECT_EQ(Levels(), c.expected) << c.levels;
  }
}

TEST_F(QuantizeTest, MapsEachLevelDownToItsStep) {
  struct Case { int16_t levels; uint8_t from, to; } cases[] = {
      {128, 255, 254}, {128, 1, 0}, {128, 2, 2}, {3, 255, 170}, {3, 84, 0},
      // The step 5.12 held as a 32-bit real: 25 · step stays below 128.
      {50, 128, 127}, {50, 132, 127}, {50, 127, 122}, {50, 134, 133}, {64, 7, 4}};
  for (const Case& c : cases) {
    Ramp();
    Quantize(c.levels);
    EXPECT_EQ(At(c.from, 10), c.to) << c.levels << " levels, " << int(c.from);
  }
}

TEST_F(QuantizeTest, AllLevelsLeaveTheImageUnchanged) {
  Paint([](int x, int y) { return uint8_t(x * 7 + y * 3); });
  const auto before = Frame();
  Quantize(256);
  EXPECT_EQ(Frame(), before);
}

// Distinct neighbours, so that every copied pixel shows where it came from.
std::vector<uint8_t> Pattern() {
  test::Paint([](int x, int y) { return uint8_t(x * 5 + y * 11); });
  return test::Frame();
}

uint8_t Original(const std::vector<uint8_t>& frame, int x, int y) { return frame[512 * y + x]; }

TEST_F(SampleTest, ListedGridsRepeatTheBlockCentre) {
  struct Case { int16_t grid; int d; } cases[] = {{256, 2}, {128, 4}, {64, 8}, {32, 16}};
  for (const Case& c : cases) {
    const auto original = Pattern();
    Sample(c.grid, 0);
    int wrong = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        wrong += At(x, y) != Original(original, x - x % c.d + c.d / 2, y - y % c.d + c.d / 2);
    EXPECT_EQ(wrong, 0) << c.grid;
  }
}

TEST_F(SampleTest, TypedNumbersRoundTheBlockSize) {
  auto original = Pattern();
  Sample(0, 512);  // blocks of one pixel
  EXPECT_EQ(Frame(), original);

  Sample(0, 1);  // one block, sampled at its centre
  EXPECT_EQ(Levels(), std::set<int>{Original(original, 256, 256)});

  original = Pattern();
  Sample(0, 300);  // 512 / 300 rounds to 2: 256 samples a line
  EXPECT_EQ(At(0, 0), Original(original, 1, 1));
  EXPECT_EQ(At(510, 511), Original(original, 511, 511));
}

TEST_F(SampleTest, EdgeBlocksWhoseCentreLiesOutsideTakeTheirCorner) {
  const auto original = Pattern();
  Sample(0, 100);  // d = 5: the last block column and row are 510 and 511
  EXPECT_EQ(At(0, 0), Original(original, 2, 2));
  EXPECT_EQ(At(509, 509), Original(original, 507, 507));
  EXPECT_EQ(At(511, 511), Original(original, 510, 510));
  EXPECT_EQ(At(511, 3), Original(original, 510, 0));
  EXPECT_EQ(At(3, 511), Original(original, 0, 510));

  const auto again = Pattern();
  Sample(0, 3);  // d = 171: the last block, 342 … 511, still has its centre at 427
  EXPECT_EQ(At(511, 511), Original(again, 427, 427));
  EXPECT_EQ(At(0, 200), Original(again, 85, 256));
}

}  // namespace
}  // namespace zu
