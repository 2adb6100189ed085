// Impulse noise over the working window.
#include "frame_fixture.h"
#include "pointops/noise.h"

namespace zu {
namespace {

using NoiseTest = test::FrameTest;

using test::At;
using test::Changed;
using test::Frame;
using test::Paint;
using test::Restore;

TEST_F(NoiseTest, ImpulsesStayInsideTheWindowAndSkipItsLastRow) {
  test::FillFrame(128);
  const auto before = Frame();
  WorkWindow = {100, 50, 199, 80};
  AddImpulseNoise();
  // Row 80 is the window's last and gets no impulses, so the count ends at row 79.
  const int inside = Changed(before, 100, 50, 199, 79);
  EXPECT_GT(inside, 30 * 20);  // 30 impulses in each of 30 rows, some hitting twice or by 0
  EXPECT_LE(inside, 30 * 30);
  // Equal counts for the frame and the window mean that no pixel outside was touched, row 80
  // included.
  EXPECT_EQ(Changed(before, 0, 0, 511, 511), inside);
}

TEST_F(NoiseTest, AnImpulseMovesItsPixelByAtMostHalfTheAmplitude) {
  test::FillFrame(128);
  const auto before = Frame();
  NoiseCount = 1;  // one impulse a row: no pixel is hit twice
  AddImpulseNoise();
  int moved = 0;
  // The window is the whole frame here, so its skipped last row is 511. Among the 511 impulses
  // some may move their pixel by 0, hence the looser bound on the total.
  for (int y = 0; y < 511; ++y) {
    ASSERT_LE(Changed(before, 0, y, 511, y), 1);
    for (int x = 0; x < 512; ++x) {
      // The amplitude is 20 unless a test sets it, and half of that is 10.
      ASSERT_LE(std::abs(At(x, y) - 128), 10);
      moved += At(x, y) != 128;
    }
  }
  EXPECT_GT(moved, 400);
}

TEST_F(NoiseTest, SignsAlternateFromALoweringFirstImpulseAcrossRows) {
  test::FillFrame(128);
  // Rows 0 to 39 get one impulse each. If the sign started afresh in every row, all would lower
  // their pixel; since it carries over, even rows go down and odd rows up.
  WorkWindow = {300, 0, 300, 40};  // one column: every impulse hits it
  NoiseCount = 1;
  // An impulse reaches at most 100 here, so levels stay between 28 and 228 and clamping cannot
  // blur the result.
  NoiseAmplitude = 200;
  AddImpulseNoise();
  int moved = 0;
  for (int y = 0; y < 40; ++y) {
    if (y % 2 == 0)
      EXPECT_LE(At(300, y), 128) << y;
    else
      EXPECT_GE(At(300, y), 128) << y;
    moved += At(300, y) != 128;
  }
  EXPECT_GT(moved, 35);
  EXPECT_EQ(At(299, 5), 128);
  EXPECT_EQ(At(301, 5), 128);
}

TEST_F(NoiseTest, SmallAmplitudesChangeNothing) {
  // Half of 1 truncates to 0, so an amplitude of 1 has no more effect than 0.
  for (int16_t amplitude : {0, 1}) {
    test::FillFrame(90);
    NoiseAmplitude = amplitude;
    AddImpulseNoise();
    EXPECT_EQ(Changed(std::vector<uint8_t>(kFrameBytes, 90), 0, 0, 511, 511), 0) << amplitude;
  }
}

// A level that wrapped instead, such as 0 − 5 giving 251, would differ by far more than the 30
// allowed by an amplitude of 60.
TEST_F(NoiseTest, LevelsAreClampedAtBlackAndWhite) {
  NoiseCount = 1;
  NoiseAmplitude = 60;
  for (uint8_t level : {0, 255}) {
    test::FillFrame(level);
    AddImpulseNoise();
    for (uint32_t i = 0; i < kFrameBytes; ++i)
      ASSERT_LE(std::abs(ImageFrame[i] - level), 30) << int(level);
  }
}

TEST_F(NoiseTest, TwoRunsInTheSameSecondRepeatTheImpulses) {
  Paint([](int x, int y) { return uint8_t(x + y); });
  const auto clean = Frame();
  AddImpulseNoise();
  const auto first = Frame();
  // Impulses are added to the levels already present, so the second run needs the same clean frame
  // to give the same result.
  Restore(clean);
  AddImpulseNoise();
  EXPECT_EQ(Frame(), first);
  // Two runs that did nothing would also agree, so the noise must be shown to have changed the
  // frame.
  EXPECT_NE(first, clean);
}

TEST_F(NoiseTest, NoCountAddsNothing) {
  test::FillFrame(50);
  NoiseCount = 0;
  AddImpulseNoise();
  EXPECT_EQ(Changed(std::vector<uint8_t>(kFrameBytes, 50), 0, 0, 511, 511), 0);
}

}  // namespace
}  // namespace zu
