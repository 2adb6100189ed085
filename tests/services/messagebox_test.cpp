// The message box: its place, its end by key or click, what it covered put back, its sound.
#include "services/messagebox.h"

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/farheap.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "services/layout.h"
#include "toolkit_fixtures.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;

// Writes down the tones and delays.
struct SpeakerLog final : WatchingBackend {
  std::vector<std::string> events;
  void Delay(unsigned ms) override {
    events.push_back("delay " + std::to_string(ms));
    inner.Delay(ms);
  }
  void Tone(unsigned hz) override {
    events.push_back("tone " + std::to_string(hz));
    inner.Tone(hz);
  }
};

constexpr const char* k200Pixels = "Twenty-five characters...";  // 25 × 8 pixels

TEST_F(ScreenTest, MessageIsCentredInTheBoxAndAKeyEndsItAfterAFullCycle) {
  FailFarAllocation(1);  // no copy: the box stays on the screen to be read
  QueueKey("Enter");
  MessageBox(k200Pixels);
  // A key is looked for at the end of a cycle, when the text is black and the frame yellow.
  // The first cell is crossed by the frame; the rest shows where the text starts.
  EXPECT_EQ(TextAt(227, 254, 24, TextColor), k200Pixels + 1);
  EXPECT_EQ(Pixel(300, 240), HighlightColor);
  EXPECT_EQ(Pixel(300, 239), FaceColor);
  EXPECT_FALSE(kbhit());
  EXPECT_EQ(SpeakerFrequency(), 0u);
}

TEST_F(ScreenTest, AClickInTheFirst200MsEndsTheBoxWithTheTextYellow) {
  FailFarAllocation(1);
  QueueClick("left");
  const uint32_t start = VirtualMs();
  MessageBox("Read error");
  EXPECT_EQ(TextAt(279, 254, 10, HighlightColor), "Read error");
  EXPECT_EQ(Pixel(300, 240), TextColor);
  EXPECT_LT(VirtualMs() - start, 400u);
}

// A message from inside GetKey finds the pen of the command in front: an exclusive-or cursor
// pen with centred text. The box is drawn as ever, and the command gets its pen back.
TEST_F(ScreenTest, AMessageOverACommandsCentredExclusiveOrPenDrawsPlainlyAndGivesThePenBack) {
  FailFarAllocation(1);
  setwritemode(XOR_PUT);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  setcolor(8);
  QueueClick("left");
  MessageBox("Read error");
  EXPECT_EQ(TextAt(279, 254, 10, HighlightColor), "Read error");
  EXPECT_EQ(Pixel(300, 240), TextColor);
  int horizontal = -1, vertical = -1;
  gettextjustify(horizontal, vertical);
  EXPECT_EQ(getwritemode(), XOR_PUT);
  EXPECT_EQ(getcolor(), 8);
  EXPECT_EQ(horizontal, CENTER_TEXT);
  EXPECT_EQ(vertical, CENTER_TEXT);
}

TEST_F(ScreenTest, MessageBoxPutsBackWhatItCoveredAndLeavesAScanCodeWaiting) {
  Pattern(200, 220, 440, 300);
  const auto before = CopyRect(200, 220, 440, 300);
  QueueKey("Up");
  MessageBox("Write error");
  EXPECT_EQ(CopyRect(200, 220, 440, 300), before);
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 72);
}

// A text that would reach the frame gets a box as much wider as it needs, about the same
// centre, within the screen; one that fits keeps MessageRect. Either way the text lies clear
// of the frame, a line's ending "\n" is not drawn, and closing puts back every pixel covered.
TEST_F(ScreenTest, BoxHoldsItsWholeTextAndPutsBackWhatItCovered) {
  struct Case {
    const char* what;
    std::string text;  // as given to the box
    int length;        // characters drawn
    int left, right;   // of the box
  };
  // A text wider than the screen shows its beginning.
  const Case cases[] = {
      {"24 characters fit", std::string(24, 'F'), 24, 220, 419},
      {"25 reach the frame", std::string(25, 'W'), 25, 210, 429},
      {"a line's ending is not drawn", std::string(28, 'N') + "\n", 28, 198, 441},
      {"wider than the screen", std::string(90, 'S'), 77, 2, 637},
  };
  for (const Case& c : cases) {
    Pattern(0, 200, 639, 320);
    const auto before = CopyRect(0, 200, 639, 320);
    QueueKey("Enter");
    MessageBox(c.text.c_str());
    EXPECT_EQ(CopyRect(0, 200, 639, 320), before) << c.what;

    // Without memory for the copy the box stays, as a key left it: text black, frame yellow.
    FailFarAllocation(1);
    QueueKey("Enter");
    MessageBox(c.text.c_str());
    const int x = (639 - 8 * c.length) / 2;
    EXPECT_EQ(TextAt(x, 254, c.length, TextColor), c.text.substr(0, c.length)) << c.what;
    ExpectPixels({{c.left, 250, FaceColor},
                  {c.right, 250, FaceColor},
                  {c.left + 1, 250, HighlightColor},
                  {c.right - 1, 250, HighlightColor}});
    // Beyond the box the pattern is left as it was.
    EXPECT_EQ(Pixel(c.left - 1, 250), before[50 * 640 + c.left - 1]) << c.what;
    EXPECT_EQ(Pixel(c.right + 1, 250), before[50 * 640 + c.right + 1]) << c.what;
  }
}

TEST_F(ScreenTest, SpeakerSweepsDownWithJitterAndTwoClicksAStep) {
  std::vector<std::string> expected;
  SeedDosRandom(7);
  for (int n = 200; n >= 21; --n) {
    expected.push_back("tone " + std::to_string(n + DosRandom() * n / 32767));
    expected.push_back("delay " + std::to_string(n > 40 ? 0 : 4));
    expected.push_back("tone 8000");
    expected.push_back("tone 12000");
  }
  expected.push_back("tone 0");
  expected.push_back("delay 200");  // the blinking
  expected.push_back("delay 200");

  SpeakerLog log;
  SetBackend(&log);
  SeedDosRandom(7);
  QueueKey("Enter");
  MessageBox("Params error");
  SetBackend(&log.inner);
  EXPECT_EQ(log.events, expected);
}

}  // namespace
}  // namespace zu
