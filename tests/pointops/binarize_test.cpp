// The binarization command: cursor, preview, automatic proposal, packing and the ways out.
#include "pointops/binarize.h"

#include <cstring>
#include <filesystem>

#include "frame_fixture.h"
#include "platform/farheap.h"
#include "pointops/histogram.h"
#include "services/binaryplane.h"
#include "services/help.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/settings.h"

namespace zu {
namespace {

using test::At;
using test::Frame;
using test::Paint;
using test::Press;
using test::QueueKey;
using test::Type;

class BinarizeTest : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Paint([](int x, int y) { return uint8_t(x + y); });
    std::memcpy(lutBefore, GreyLut, sizeof lutBefore);
  }
  bool LutRestored() const { return std::memcmp(lutBefore, GreyLut, sizeof lutBefore) == 0; }
  uint8_t lutBefore[256];
};

bool Bit(int x, int y) { return (BinaryPlane[64 * y + x / 8] >> (7 - x % 8)) & 1; }

// Pixels whose bit disagrees with "at or above the threshold".
int WrongBits(int threshold) {
  int wrong = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) wrong += Bit(x, y) != (At(x, y) >= threshold);
  return wrong;
}

TEST_F(BinarizeTest, AcceptingPacksTheWholeFrameAndLeavesFrameAndColoursAlone) {
  const auto before = Frame();
  WorkWindow = {100, 100, 200, 200};  // the window only chooses; the whole frame is packed
  BinThreshold = 90;
  QueueKey("Enter");
  EXPECT_EQ(BinarizeCommand(), 0);
  EXPECT_EQ(BinThreshold, 90);
  ASSERT_NE(BinaryPlane, nullptr);
  EXPECT_EQ(WrongBits(90), 0);
  EXPECT_EQ(Frame(), before);
  EXPECT_TRUE(LutRestored());
  EXPECT_FALSE(std::filesystem::exists("zu.prm"));  // no automatic threshold, nothing written

  EXPECT_EQ(UnpackBinaryImage(1), 0);
  int wrong = 0;
  for (uint32_t i = 0; i < kFrameBytes; ++i) wrong += ImageFrame[i] != (before[i] >= 90 ? 128 : 0);
  EXPECT_EQ(wrong, 0);
}

TEST_F(BinarizeTest, CursorKeysAndTheLettersThatShareTheirCodes) {
  struct Case { const char* key; bool typed; int16_t expected; } cases[] = {
      {"Home", false, 111}, {"Up", false, 111}, {"End", false, 143}, {"Down", false, 143},
      {"Left", false, 126}, {"Right", false, 128}, {"G", true, 111}, {"H", true, 111},
      {"O", true, 143},     {"P", true, 143},      {"K", true, 126},  {"M", true, 128},
      {"x", true, 127},     {"PgUp", false, 127}};
  for (const Case& c : cases) {
    BinThreshold = 127;
    if (c.typed)
      Type(c.key);
    else
      QueueKey(c.key);
    QueueKey("Enter");
    ASSERT_EQ(BinarizeCommand(), 0) << c.key;
    EXPECT_EQ(BinThreshold, c.expected) << c.key;
  }
}

TEST_F(BinarizeTest, TabF1TheMiddleButtonAndBothButtonsShowHelp) {
  LoadHelpIndex("zu.hlp");
  // The help viewer takes the next key byte to close itself, so that "K", which moves the
  // cursor like Left, does not.
  struct Case { const char* how; const char* input; int16_t expected; } cases[] = {
      {"key", "Tab", 127}, {"key", "F1", 127}, {"type", ";", 127}, {"click", "middle", 127},
      {"click", "both", 127}, {"key", "PgDn", 126}};
  for (const Case& c : cases) {
    BinThreshold = 127;
    const std::string how = c.how;
    if (how == "key") Press(c.input);
    if (how == "type") Type(c.input);
    if (how == "click") {
      test::QueueClick(c.input);
      test::QueueWait(20);  // a key at the same moment as a click would win over it
    }
    Type("K");
    QueueKey("Enter");
    ASSERT_EQ(BinarizeCommand(), 0) << c.input;
    EXPECT_EQ(BinThreshold, c.expected) << c.input;
  }
}

TEST_F(BinarizeTest, HelpLeavesThePictureAsItWas) {
  // The help lines belong inside the help panel, whose screen is put back when it closes;
  // the threshold text's centred placement must not push them out over the picture.
  LoadHelpIndex("zu.hlp");
  Press("Right");
  QueueKey("Enter");
  ASSERT_EQ(BinarizeCommand(), 0);
  const auto picture = test::CopyRect(0, 0, 479, 479);

  BinThreshold = 127;
  Press("Right");
  Press("Tab");
  Type("x");  // closes the help
  QueueKey("Enter");
  ASSERT_EQ(BinarizeCommand(), 0);
  EXPECT_EQ(test::CopyRect(0, 0, 479, 479), picture);
}

TEST_F(BinarizeTest, TheCursorStopsAtBlackAndWhite) {
  struct Case { const char* key; int16_t expected; } cases[] = {{"Home", 0}, {"End", 255}};
  for (const Case& c : cases) {
    BinThreshold = 127;
    Press(c.key, 9);
    QueueKey("Enter");
    ASSERT_EQ(BinarizeCommand(), 0);
    EXPECT_EQ(BinThreshold, c.expected);
    EXPECT_EQ(WrongBits(c.expected), 0) << c.expected;
  }
}

TEST_F(BinarizeTest, EscFreesThePlaneButKeepsTheMovedThreshold) {
  Press("Left", 2);
  QueueKey("Esc");
  EXPECT_EQ(BinarizeCommand(), -1);
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_EQ(BinThreshold, 125);
  EXPECT_TRUE(LutRestored());
}

TEST_F(BinarizeTest, TheMouseMovesOneLevelForTwoMickeysAndItsButtonsEnd) {
  test::QueueMouse(7, 0);
  test::QueueClick("left");
  EXPECT_EQ(BinarizeCommand(), 0);
  EXPECT_EQ(BinThreshold, 130);
  EXPECT_EQ(MouseDX, 1);

  test::QueueMouse(-4, 0);
  test::QueueClick("right");
  EXPECT_EQ(BinarizeCommand(), -1);
  EXPECT_EQ(BinThreshold, 128);
}

TEST_F(BinarizeTest, ThePreviewShowsBothClassesAndTheThresholdAboveThePanel) {
  test::FillFrame(10);  // one bar, far from the cursor
  QueueKey("Right");
  EXPECT_THROW(BinarizeCommand(), test::InputExhausted);
  EXPECT_EQ(GreyLut[127], 0);
  EXPECT_EQ(GreyLut[128], 8);
  EXPECT_EQ(GreyLut[255], 8);
  EXPECT_EQ(RedisplayPending, 0);  // redrawn while no key waited
  EXPECT_EQ(test::TextAt(547, 17, 3, TextColor), "128");
  // The cursor is a line of colour 8 across the black panel; the one at 127 was erased.
  EXPECT_EQ(test::CountColor(HistogramX(128), 43, HistogramX(128), 223, 8), 181);
  EXPECT_EQ(test::CountColor(HistogramX(127), 43, HistogramX(127), 223, 8), 0);
}

// A bright background peak at P = 200 with the half-width W = 10 (see the histogram below).
void BrightBackground() {
  Paint([](int, int y) { return uint8_t(y < 188 ? 210 : 201); });
}

TEST_F(BinarizeTest, TheAutomaticProposalStartsTheCursorAndAcceptingUpdatesTheOffset) {
  BrightBackground();
  ThrOfs = 2.5f;
  Press("Right", 5);
  QueueKey("Enter");
  EXPECT_EQ(BinarizeCommand(), 0);
  EXPECT_EQ(BinThreshold, 180);
  EXPECT_EQ(ThrOfs, 2.0f);
  EXPECT_NE(test::ReadFile("zu.prm").find("\nThrOfs 2\n"), std::string::npos);
}

TEST_F(BinarizeTest, AcceptingTheProposalKeepsTheOffset) {
  BrightBackground();
  ThrOfs = 2.5f;
  QueueKey("Enter");
  EXPECT_EQ(BinarizeCommand(), 0);
  EXPECT_EQ(BinThreshold, 175);
  EXPECT_EQ(ThrOfs, 2.5f);
}

TEST_F(BinarizeTest, NoMemoryForThePlaneDrawsNothing) {
  const auto panel = test::CopyRect(480, 0, 639, 225);
  FailFarAllocation(1);
  QueueKey("Enter");  // ends "Not free memory"
  EXPECT_EQ(BinarizeCommand(), 1);
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_TRUE(LutRestored());
  EXPECT_EQ(test::CopyRect(480, 0, 639, 225), panel);
}

TEST_F(BinarizeTest, AOneColumnWindowHasNoSamplesAndStillWorks) {
  WorkWindow = {10, 0, 10, 511};
  ThrOfs = 1.0f;
  QueueKey("Enter");
  EXPECT_EQ(BinarizeCommand(), 0);
  EXPECT_GE(BinThreshold, 1);
  EXPECT_LE(BinThreshold, 254);
}

}  // namespace
}  // namespace zu
