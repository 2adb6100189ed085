// The help viewer: the index of "zu.hlp", whatever the file holds, and the panel that shows one
// topic until a key or a button.
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "services/help.h"
#include "services/layout.h"
#include "shell_helpers.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::InputExhausted;
using test::Pixel;

class HelpTest : public test::ScreenTest {
 protected:
  void Load(const std::string& bytes) {
    test::WriteFile("zu.hlp", bytes);
    LoadHelpIndex("zu.hlp");
  }
  // Shows the topic without saving the screen under it (its second allocation, after the
  // text), so that the panel stays after the key that closes it.
  static void ShowAndLeave(int16_t topic) {
    test::LeaveTheNextDialogOnScreen(2);
    test::QueueKey("Esc");
    ShowHelp(topic);
    EXPECT_FALSE(test::InputPending());
  }
};

const std::string kWindowTopic = "#5\r\n" + std::string("Окно"_cp) + "\r\n";

// "#5", CR, LF, "Окно", CR, LF: the topic is LF, "Окно", CR, LF, two breaks, the widest line
// 5 wide. Panel: left ⌊(639 − 40) / 2⌋ − 8 = 291, right 347, top ⌊471 / 2⌋ − 16 = 219,
// bottom 259 (five text rows); "Окно" on the row at top + 16.
TEST_F(HelpTest, TopicFiveIsAFiveRowPanelWithItsLineCentred) {
  Load(kWindowTopic);
  EXPECT_EQ(HelpOffsets[5], 3);
  EXPECT_EQ(HelpLengths[5], 7);
  ShowAndLeave(5);
  EXPECT_EQ(test::TextAt(303, 235, 4, LightColor), "Окно");
  // The raised edge: lit on the top and left, shaded on the bottom and right.
  EXPECT_EQ(Pixel(291, 239), LightColor);
  EXPECT_EQ(Pixel(319, 219), LightColor);
  EXPECT_EQ(Pixel(347, 239), ShadowColor);
  EXPECT_EQ(Pixel(319, 259), ShadowColor);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{290, 239}, {348, 239}, {319, 218}, {319, 260}})
    EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
  EXPECT_GT(test::CountColor(291, 219, 347, 259, FaceColor), 0);
}

// Help can be asked for (Ctrl+F1) while a command writes centred texts: the topic is still
// drawn inside its panel, nothing is left behind, and the command's texts stay centred.
TEST_F(HelpTest, CallersCentredTextsNeitherMoveTheTopicNorChange) {
  Load(kWindowTopic);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  std::vector<uint8_t> before = test::CopyRect(0, 0, 639, 479);
  test::QueueKey("Esc");
  ShowHelp(5);
  EXPECT_EQ(test::CopyRect(0, 0, 639, 479), before);
  ShowAndLeave(5);
  EXPECT_EQ(test::TextAt(303, 235, 4, LightColor), "Окно");
  setcolor(HighlightColor);
  outtextxy(100, 100, "ab");
  EXPECT_EQ(test::TextAt(92, 96, 2, HighlightColor), "ab");
}

// A command that draws a cursor in exclusive-or with a colour of its own cannot tell that
// Ctrl+F1 showed help inside GetKey: its pen is as it left it, and the cursor still erases.
TEST_F(HelpTest, CallersPenIsKeptForItsExclusiveOrDrawing) {
  Load(kWindowTopic);
  setwritemode(XOR_PUT);
  setcolor(8);
  line(10, 10, 100, 10);
  test::QueueKey("Esc");
  ShowHelp(5);
  EXPECT_EQ(getcolor(), 8);
  line(10, 10, 100, 10);
  EXPECT_EQ(test::CountColor(10, 10, 100, 10, 0), 91);
}

// The key that closes the panel is consumed; of an extended key only its first byte.
TEST_F(HelpTest, ClosingKeyIsConsumedAndTheScreenPutBack) {
  Load(kWindowTopic);
  setfillstyle(SOLID_FILL, 9);
  bar(250, 200, 400, 300);
  std::vector<uint8_t> before = test::CopyRect(0, 0, 639, 479);

  test::QueueKey("Esc");
  ShowHelp(5);
  EXPECT_FALSE(kbhit());
  EXPECT_EQ(test::CopyRect(0, 0, 639, 479), before);

  test::QueueKey("Up");
  ShowHelp(5);
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 72);
  EXPECT_EQ(test::CopyRect(0, 0, 639, 479), before);
}

TEST_F(HelpTest, ButtonClosesThePanelAndItsClickEndsThere) {
  Load(kWindowTopic);
  test::QueueClick("left");
  ShowHelp(5);
  EXPECT_FALSE(test::InputPending());  // the release was taken here, not left to the dialog
}

// Help asked for with the middle button arrives while that button is still down: the panel
// stays until the button is let go and a button or key comes anew.
TEST_F(HelpTest, ButtonHeldWhenThePanelOpensDoesNotCloseIt) {
  Load(kWindowTopic);
  test::QueuePress("middle");
  test::QueueWait(500);
  test::QueueRelease("middle");
  test::QueueWait(500);
  test::QueueClick("left");
  uint32_t start = test::VirtualMs();
  ShowHelp(5);
  EXPECT_FALSE(test::InputPending());
  EXPECT_GE(test::VirtualMs() - start, 1000u);
}

// Nothing pressed: the panel waits (length + 80) steps of 33 ms, 580 for 500 bytes.
TEST_F(HelpTest, PanelClosesByItselfAfterItsTime) {
  std::string text = "\n";
  while (text.size() < 487) text += std::string(25, 'x') + "\r\n";
  text += std::string(11, 'y') + "\r\n";
  ASSERT_EQ(text.size(), 500u);
  Load("#1\r" + text);
  ASSERT_EQ(HelpLengths[1], 500);
  headless::SetIdleMs(60000);
  uint32_t start = test::VirtualMs();
  ShowHelp(1);
  uint32_t waited = test::VirtualMs() - start;
  EXPECT_GE(waited, 580u * 33u);
  EXPECT_LT(waited, 581u * 33u + 580u * 4u);  // each step also polls keyboard and mouse
}

TEST_F(HelpTest, NegativeOutOfRangeAndAbsentTopicsShowNothing) {
  Load(kWindowTopic);
  std::vector<uint8_t> before = test::CopyRect(0, 0, 639, 479);
  for (int16_t topic : {-2, -1, 256, 300, 4, 6}) {
    ShowHelp(topic);  // would wait for input the test did not queue if it showed anything
    EXPECT_EQ(test::CopyRect(0, 0, 639, 479), before) << topic;
  }
}

TEST_F(HelpTest, NoHelpFileMeansNoTopics) {
  LoadHelpIndex("absent.hlp");
  for (int t = 0; t < 256; ++t) ASSERT_EQ(HelpOffsets[t], -1) << t;
  ShowHelp(0);
}

// The current directory's file comes before the installed one.
TEST_F(HelpTest, FileInTheCurrentDirectoryWins) {
  Load(kWindowTopic);
  EXPECT_EQ(HelpOffsets[0], -1);
  EXPECT_EQ(HelpOffsets[5], 3);
}

struct IndexCase {
  std::string name;
  std::string file;
  int topic;
  int offset;  // expected HelpOffsets[topic]
  int length;
};
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

class HelpIndexTest : public HelpTest, public testing::WithParamInterface<IndexCase> {};

TEST_P(HelpIndexTest, IndexesOnlyWhatItCanShowSafely) {
  const IndexCase& c = GetParam();
  Load(c.file);
  EXPECT_EQ(HelpOffsets[c.topic], c.offset);
  if (c.offset >= 0) {
    EXPECT_EQ(HelpLengths[c.topic], c.length);
  }
  // Every topic that is indexed lies inside the file and can be shown.
  for (int t = 0; t < 256; ++t) {
    if (HelpOffsets[t] < 0) continue;
    ASSERT_LE(HelpOffsets[t] + HelpLengths[t], static_cast<int>(c.file.size())) << t;
    test::QueueKey("Esc");
    ShowHelp(static_cast<int16_t>(t));
    ASSERT_FALSE(test::InputPending()) << t;
  }
}

std::string Big(size_t at, const std::string& tail) { return std::string(at, 'x') + tail; }

INSTANTIATE_TEST_SUITE_P(
    Files, HelpIndexTest,
    testing::Values(
        IndexCase{"EmptyFile", "", 0, -1, 0},
        IndexCase{"TextBeforeTheFirstTopicIsIgnored", "notes\r\n#2\r\nab\r\n", 2, 10, 5},
        IndexCase{"SignWithoutNumber", "#\r\nabc\r\n#3\r\nd\r\n", 3, 11, 4},
        IndexCase{"SignWithoutNumberIsNoTopic", "#\r\nabc\r\n", 0, -1, 0},
        IndexCase{"NegativeNumberIsNoTopic", "#-1\r\nabc\r\n", 1, -1, 0},
        IndexCase{"NumberOver255IsIgnored", "#300\r\nabc\r\n", 44, -1, 0},
        IndexCase{"Hexadecimal", "#0x1F\r\nhex\r\n", 31, 6, 6},
        IndexCase{"Octal", "#010\r\noct\r\n", 8, 5, 6},
        IndexCase{"DigitsThenLetters", "#12ab\r\nx\r\n", 12, 6, 4},
        IndexCase{"TopicOfNoBytesAtTheEnd", "#9", 9, 2, 0},
        IndexCase{"TopicOfNoBytesBeforeTheNext", "#9\r#8\r\nx\r\n", 9, 3, 0},
        IndexCase{"LaterTopicReplacesEarlier", "#7\r\nfirst\r\n#7\r\nsecond\r\n", 7, 14, 9},
        IndexCase{"TopicBeyondSixteenBitOffsets", Big(40000, "#4\r\nfar\r\n"), 4, -1, 0},
        IndexCase{"TopicLongerThanSixteenBits", "#6\r" + Big(40000, "\r\n"), 6, -1, 0},
        IndexCase{"TopicJustInsideSixteenBits", Big(32760, "#6\r\nab\r\n"), 6, 32763, 5},
        IndexCase{"EarlyTopicOfAHugeFile", "#3\r\nab\r\n#" + Big(100000, ""), 3, 3, 5}),
    [](const testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

// Lines without a proper CR LF end, and a topic that is too big for the screen, stay inside
// the buffers and inside the visible screen.
TEST_F(HelpTest, OddTopicsAreShownWithinTheScreen) {
  std::string tall = "#1\r";
  for (int i = 0; i < 200; ++i) tall += "\nline";
  std::string wide = "#2\r\n" + std::string(200, 'w') + "\r\n";
  Load(tall + wide + "#3\rno break at all#4\r\n\n\r\r\n\r");
  setfillstyle(SOLID_FILL, 9);
  bar(0, 480, 639, 719);  // pixels parked below the screen by another window
  for (int16_t topic : {1, 2, 3, 4}) {
    test::QueueKey("Esc");
    ShowHelp(topic);
    EXPECT_EQ(test::CountColor(0, 480, 639, 719, 9), 640 * 240) << topic;
  }
}

}  // namespace
}  // namespace zu
