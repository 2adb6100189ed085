// The dialogs of the transformation, impulse-noise and filtering commands.
#include "frame_fixture.h"
#include "platform/farheap.h"
#include "platform/graphics.h"
#include "pointops/filters.h"
#include "pointops/noise.h"
#include "pointops/transform.h"
#include "services/help.h"
#include "services/layout.h"
#include "services/settings.h"

namespace zu {
namespace {

using test::At;
using test::Frame;
using test::Paint;
using test::QueueKey;
using test::QueueKeys;
using test::Type;

class CommandTest : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Paint([](int x, int y) { return uint8_t(x * 5 + y * 11); });
    // The copy is taken after painting, as every Unchanged() compares the frame with it.
    original = Frame();
  }
  bool Unchanged() const { return Frame() == original; }
  std::vector<uint8_t> original;
};

// "Ошибка!" blinks in the message box between the highlight and the text colour.
bool ErrorShown() {
  // The blinking can stop at either colour, so both are tried.
  return test::TextAt(291, 254, 7, HighlightColor) == "Ошибка!" ||
         test::TextAt(291, 254, 7, TextColor) == "Ошибка!";
}

using TransformCommandTest = CommandTest;

TEST_F(TransformCommandTest, ListedLevelsApplyToTheWholeFrame) {
  // The window covers only 10 × 10 pixels, yet the far corner is checked below: the command must
  // ignore it.
  WorkWindow = {0, 0, 9, 9};
  QueueKeys({"Right", "Enter", "Enter"});  // quantization, "128"
  TransformCommand();
  EXPECT_EQ(TransformChoice, 1);
  EXPECT_EQ(At(511, 511), original[512 * 511 + 511] & ~1);

  const auto quantized = Frame();
  QueueKeys({"Left", "Enter", "Down", "Down", "Enter"});  // sampling, " 64 x 64"
  TransformCommand();
  EXPECT_EQ(TransformChoice, 0);
  // 512 / 64 gives blocks of 8 pixels, each filled with the value at its offset (4, 4). Pixel
  // (511, 504) lies in the block that starts at (504, 504) and so takes the value of (508, 508).
  EXPECT_EQ(At(0, 0), quantized[512 * 4 + 4]);
  EXPECT_EQ(At(511, 504), quantized[512 * 508 + 508]);
}

TEST_F(TransformCommandTest, TypedLevelsWithinTheirRanges) {
  QueueKeys({"Enter", "End", "Enter"});  // sampling, "Произвольно"
  Type("512");
  QueueKey("Enter");
  TransformCommand();
  // With 512 samples a block is one pixel, so the frame stays as it is.
  EXPECT_TRUE(Unchanged());

  QueueKeys({"Enter", "Enter"});  // the list remembers "Произвольно"
  Type("1");
  QueueKey("Enter");
  TransformCommand();
  // One sample makes the whole frame a single block, and opposite corners both get the value at
  // (256, 256).
  EXPECT_EQ(At(0, 0), original[512 * 256 + 256]);
  EXPECT_EQ(At(511, 511), original[512 * 256 + 256]);
}

TEST_F(TransformCommandTest, LevelsOutOfRangeOrNoNumberAreAnError) {
  struct Case { const char* kind; const char* text; } cases[] = {  // sampling, then quantization
      {"Enter", "0"}, {"Enter", "513"}, {"Enter", "abc"}, {"Right", "257"}, {"Right", "0"},
      {"Right", "65792"}};  // a 16-bit reading would wrap it to 256
  // The numbers lie just outside the ranges: sampling takes 1 to 512 and quantization 1 to 256.
  for (const Case& c : cases) {
    if (std::string(c.kind) == "Right") QueueKey("Right");
    QueueKeys({"Enter", "End", "Enter"});
    Type(c.text);
    QueueKeys({"Enter", "Enter", "Esc"});  // the text, the message, the list
    // The choice and the field take the first two screen copies; without the third the
    // message box stays on the screen to be read.
    FailFarAllocation(3);
    TransformCommand();
    EXPECT_TRUE(ErrorShown()) << c.text;
    EXPECT_TRUE(Unchanged()) << c.text;
    setfillstyle(SOLID_FILL, 0);  // wiped for the next case
    bar(MessageRect.left, MessageRect.top, MessageRect.right, MessageRect.bottom);
  }
}

TEST_F(TransformCommandTest, EscAtAnyStageChangesNothing) {
  // The choice starts at 1 so that the reset to 0 by Esc can be seen.
  TransformChoice = 1;
  QueueKey("Esc");
  TransformCommand();
  EXPECT_EQ(TransformChoice, 0);

  // The first Esc only leaves the field for the list; the second is needed to end the command.
  QueueKeys({"Enter", "End", "Enter", "Esc", "Esc"});  // Esc in the field: the list again
  TransformCommand();
  EXPECT_TRUE(Unchanged());
}

using NoiseCommandTest = CommandTest;

TEST_F(NoiseCommandTest, TheDefaultsAreOfferedAndRun) {
  QueueKeys({"Enter", "Enter"});
  NoiseCommand();
  EXPECT_FALSE(Unchanged());
  EXPECT_EQ(NoiseCount, 30);
  EXPECT_EQ(NoiseAmplitude, 20);
}

TEST_F(NoiseCommandTest, TypedValuesReplaceTheOldOnesUnlessTheyAreNoNumber) {
  struct Case { const char* count; const char* amplitude; int16_t expectedCount, expectedAmplitude; } cases[] = {
      {"5", "0", 5, 0}, {"abc", "1", 30, 1}, {"99999", "-3", 30, -3}, {"-2", "40", -2, 40}};
  for (const Case& c : cases) {
    // Both values are set again for each case: a rejected entry keeps the old value, so "abc"
    // would otherwise leave the 5 of the case before.
    NoiseCount = 30;
    NoiseAmplitude = 20;
    Type(c.count);
    QueueKey("Enter");
    Type(c.amplitude);
    QueueKey("Enter");
    NoiseCommand();
    // 99999 does not fit in 16 bits and is treated like text that is no number, while the negative
    // -2 is stored as typed.
    EXPECT_EQ(NoiseCount, c.expectedCount) << c.count;
    EXPECT_EQ(NoiseAmplitude, c.expectedAmplitude) << c.amplitude;
  }
}

TEST_F(NoiseCommandTest, EscInEitherDialogLeavesTheImage) {
  QueueKey("Esc");
  NoiseCommand();
  Type("7");
  QueueKeys({"Enter", "Esc"});
  NoiseCommand();
  EXPECT_TRUE(Unchanged());
  // The count is stored as soon as its own dialog is accepted, even though Esc in the next one
  // cancels the noise.
  EXPECT_EQ(NoiseCount, 7);
}

using FilterCommandTest = CommandTest;

TEST_F(FilterCommandTest, EscAtAQuestionResetsItsAnswer) {
  FilterChoice = 1;
  QueueKey("Esc");
  EXPECT_EQ(FilterCommand(), 0);
  EXPECT_EQ(FilterChoice, 0);
  EXPECT_EQ(HelpContext, 34);

  MaskChoice = 1;
  QueueKeys({"Enter", "Esc"});
  EXPECT_EQ(FilterCommand(), 0);
  EXPECT_EQ(MaskChoice, 0);
  EXPECT_TRUE(Unchanged());
}

TEST_F(FilterCommandTest, EqualizingSetsEqlSpdAndUsesTheChosenMask) {
  for (const char* mask : {"Left", "Right"}) {
    // The first pass changes the frame, so the second needs it painted again, just as EqlSpd is
    // cleared to show that this run set it.
    Paint([](int x, int) { return uint8_t(x < 256 ? 50 : 150); });
    EqlSpd = 0;
    QueueKeys({"Enter", mask, "Enter"});
    EXPECT_EQ(FilterCommand(), 1);
    EXPECT_EQ(EqlSpd, 1);
    EXPECT_EQ(At(100, 100), 100);
    // Column 200 is 56 columns from the bright half. Under the first mask it comes out like a
    // pixel deep in the dark half, at 100; the second mask reaches across the edge, and the result
    // drops to 91.
    EXPECT_EQ(At(200, 100), std::string(mask) == "Left" ? 100 : 91) << mask;
  }
  EXPECT_EQ(MaskChoice, 1);
}

TEST_F(FilterCommandTest, NoMemoryForTheMapLeavesTheImage) {
  // Room for the dialogs' screen copies, not for the 16402-byte map.
  SetFarHeapBudget(FarHeapInUse() + 16000);
  QueueKeys({"Enter", "Enter", "Enter"});  // the last ends "Not free memory"
  EXPECT_EQ(FilterCommand(), 0);
  EXPECT_TRUE(Unchanged());
}

TEST_F(FilterCommandTest, SuppressingAsksForTheThreshold) {
  test::FillFrame(100);
  At(200, 200) = 200;
  QueueKeys({"Right", "Enter"});
  Type("12");
  QueueKey("Enter");
  EXPECT_EQ(FilterCommand(), 1);
  EXPECT_EQ(SuppressThreshold, 12);
  // The mean of the 3 × 3 square is (8 · 100 + 200) / 9 = 111. The bright pixel is 89 away from
  // it, more than the threshold of 12, and is replaced.
  EXPECT_EQ(At(200, 200), 111);
  // The square around this neighbour has the same mean, but 100 is only 11 away, so the pixel
  // stays.
  EXPECT_EQ(At(201, 200), 100);
}

TEST_F(FilterCommandTest, ANegativeThresholdIsVeryLargeAndEscFiltersNothing) {
  QueueKeys({"Right", "Enter"});
  Type("-1");
  QueueKey("Enter");
  EXPECT_EQ(FilterCommand(), 1);
  // -1 is kept as an unsigned 16-bit number. Grey values differ by at most 255, so no pixel can
  // exceed this threshold and the frame stays as it is.
  EXPECT_EQ(SuppressThreshold, 65535);
  EXPECT_TRUE(Unchanged());

  QueueKeys({"Enter", "Esc"});  // the answer "Подавляющий" is offered first now
  // Esc at the threshold still returns 1, unlike Esc at the two questions before it, which returns
  // 0; a caller cannot take 1 to mean that pixels changed.
  EXPECT_EQ(FilterCommand(), 1);
  EXPECT_TRUE(Unchanged());
}

}  // namespace
}  // namespace zu
