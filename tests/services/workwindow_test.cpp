// The working window: the candidate frame over the picture, its keys and mouse, accepting,
// nesting, stepping out, and the status panel.
#include <array>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"
#include "shell_helpers.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::InputExhausted;
using test::Pixel;

using Bounds = std::array<int, 4>;
Bounds Of(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

constexpr Bounds kWhole = {0, 0, 511, 511};
constexpr Bounds kFirstCandidate = {127, 127, 382, 382};

class WorkWindowTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    test::FillFramePattern();
    ShowImage(0, 0, 511, 511);
    ShowWindowStatus(0, 0, 512, 512, 1);
  }
  // Grey level v is drawn with 64 + v / 4; exclusive-or with 128 turns it yellow (192 …).
  static int Framed(int x, int y) { return Pixel(x, y) >= 192; }
  static uint8_t Shown(int x, int y) { return GreyLut[ImageFrame[512 * y + x]]; }
};

TEST_F(WorkWindowTest, FirstCandidateIsHalfTheFrameCentred) {
  std::vector<uint8_t> before = test::CopyRect(0, 0, 479, 479);
  EXPECT_THROW(SelectWorkWindow(kChooseWindow), InputExhausted);  // stopped while it waits for input

  // Frame (127,127)-(382,382) is screen (119,119)-(358,358), drawn in exclusive-or.
  int framed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) framed += Framed(x, y);
  EXPECT_EQ(framed, 4 * 239);
  for (int i = 119; i <= 358; ++i) {
    EXPECT_TRUE(Framed(i, 119) && Framed(i, 358) && Framed(119, i) && Framed(358, i)) << i;
  }
  EXPECT_EQ(Pixel(200, 118), before[118 * 480 + 200]);
  EXPECT_EQ(Pixel(359, 200), before[200 * 480 + 359]);

  EXPECT_EQ(test::TextAt(528, 8, 3, TextColor), "127");
  EXPECT_EQ(test::TextAt(520, 24, 3, TextColor), "127");
  EXPECT_EQ(test::TextAt(606, 8, 3, TextColor), "256");
  EXPECT_EQ(test::TextAt(606, 24, 3, TextColor), "256");
}

TEST_F(WorkWindowTest, AcceptZoomsIntoTheCandidate) {
  test::QueueKey("Enter");
  EXPECT_EQ(SelectWorkWindow(kChooseWindow), 1);
  EXPECT_EQ(Of(WorkWindow), kFirstCandidate);
  EXPECT_EQ(WindowStack.depth, 1);
  EXPECT_EQ(Of(WindowStack.windows[0]), kWhole);
  EXPECT_EQ(RedisplayPending, 0);
  // 256 × 256 frame pixels scaled to 480 × 480: screen k shows frame 127 + ⌊k · 256 / 480⌋.
  for (int k : {0, 1, 2, 240, 478, 479}) {
    int f = 127 + k * 256 / 480;
    EXPECT_EQ(Pixel(k, k), Shown(f, f)) << k;
  }
}

struct Steering {
  std::string name;
  std::vector<std::string> input;  // script lines before the final Enter
  Bounds expected;
};
void PrintTo(const Steering& s, std::ostream* out) { *out << s.name; }

class SteeringTest : public WorkWindowTest, public testing::WithParamInterface<Steering> {};

void Queue(const std::string& line) {
  std::string verb = line.substr(0, line.find(' '));
  std::string rest = line.substr(line.find(' ') + 1);
  if (verb == "key") test::QueueKey(rest);
  else if (verb == "type") test::QueueText(rest);
  else if (verb == "click") test::QueueClick(rest);
  else if (verb == "wait") test::QueueWait(static_cast<unsigned>(std::stoi(rest)));
  else if (verb == "mouse") {
    int dx = std::stoi(rest), dy = std::stoi(rest.substr(rest.find(' ') + 1));
    test::QueueMouse(dx, dy);
  }
}

TEST_P(SteeringTest, GivesTheWindow) {
  for (const std::string& line : GetParam().input) Queue(line);
  test::QueueKey("Enter");
  SelectWorkWindow(kChooseWindow);
  EXPECT_EQ(Of(WorkWindow), GetParam().expected);
}

Bounds Square(int h, int g, int s) { return {h, g, h + s, g + s}; }

std::vector<std::string> Repeat(const std::string& line, int n) { return std::vector<std::string>(n, line); }

INSTANTIATE_TEST_SUITE_P(
    KeysAndMouse, SteeringTest,
    testing::Values(
        Steering{"None", {}, kFirstCandidate}, Steering{"LeftClick", {"click left"}, kFirstCandidate},
        Steering{"Up", {"key Up"}, Square(127, 126, 255)}, Steering{"Down", {"key Down"}, Square(127, 128, 255)},
        Steering{"Left", {"key Left"}, Square(126, 127, 255)}, Steering{"Right", {"key Right"}, Square(128, 127, 255)},
        Steering{"Home", {"key Home"}, Square(126, 126, 255)}, Steering{"PgUp", {"key PgUp"}, Square(128, 126, 255)},
        Steering{"End", {"key End"}, Square(126, 128, 255)}, Steering{"PgDn", {"key PgDn"}, Square(128, 128, 255)},
        Steering{"Eight", {"type 8"}, Square(127, 119, 255)}, Steering{"Two", {"type 2"}, Square(127, 135, 255)},
        Steering{"Four", {"type 4"}, Square(119, 127, 255)}, Steering{"Six", {"type 6"}, Square(135, 127, 255)},
        Steering{"Seven", {"type 7"}, Square(119, 119, 255)}, Steering{"Nine", {"type 9"}, Square(135, 119, 255)},
        Steering{"One", {"type 1"}, Square(119, 135, 255)}, Steering{"Three", {"type 3"}, Square(135, 135, 255)},
        Steering{"Five", {"type 5"}, Square(127, 135, 255)},
        // Typed characters with the codes of extended keys act like them: "H" is Up.
        Steering{"TypedH", {"type H"}, Square(127, 126, 255)},
        Steering{"Plus", {"type +"}, Square(126, 126, 257)}, Steering{"Minus", {"type -"}, Square(128, 128, 253)},
        Steering{"CtrlRight", {"key Ctrl+Right"}, Square(126, 126, 257)},
        Steering{"CtrlLeft", {"key Ctrl+Left"}, Square(128, 128, 253)},
        // The mouse moves one frame pixel per mickey; after Space it resizes about the centre.
        Steering{"MouseMoves", {"mouse 10 -5", "wait 5"}, Square(137, 122, 255)},
        Steering{"MouseResizes", {"key Space", "mouse 3 2", "wait 5"}, Square(122, 122, 265)},
        Steering{"MiddleButtonResizes", {"click middle", "mouse -1 -1", "wait 5"}, Square(129, 129, 251)},
        // Shrinking by mouse stops at 4 pixels across, still centred.
        Steering{"ResizeStopsAtFour", {"key Space", "mouse -200 0", "wait 5", "type +", "type +"}, Square(251, 251, 7)},
        // The limits: at most 511 pixels across, never reaching the last column or row.
        Steering{"LargestIsWholeFrameLessOne", Repeat("type +", 200), Square(0, 0, 510)},
        Steering{"RightLimit", Repeat("type 6", 100), Square(255, 127, 255)},
        Steering{"BottomLimit", Repeat("type 2", 100), Square(127, 255, 255)},
        Steering{"TopLeftLimit", Repeat("type 7", 100), Square(0, 0, 255)}),
    [](const testing::TestParamInfo<Steering>& info) { return info.param.name; });

// A candidate under 8 pixels across is not accepted; Esc then leaves everything as it was.
TEST_F(WorkWindowTest, TooSmallIsRefusedAndEscChangesNothing) {
  std::vector<uint8_t> before = test::CopyRect(0, 0, 639, 479);
  for (int i = 0; i < 200; ++i) test::QueueText("-");
  test::QueueKeys({"Enter", "Ins", "Esc"});
  EXPECT_EQ(SelectWorkWindow(kChooseWindow), 1);
  EXPECT_EQ(Of(WorkWindow), kWhole);
  EXPECT_EQ(WindowStack.depth, 0);
  EXPECT_FALSE(test::InputPending());
  // The frame is gone; only the status numbers tell where it was.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) ASSERT_EQ(Pixel(x, y), before[y * 640 + x]) << x << "," << y;
}

TEST_F(WorkWindowTest, RightClickCancelsLikeEsc) {
  test::QueueClick("right");
  SelectWorkWindow(kChooseWindow);
  EXPECT_EQ(Of(WorkWindow), kWhole);
  EXPECT_EQ(WindowStack.depth, 0);
}

TEST_F(WorkWindowTest, InsertZoomsInAndGoesOnInside) {
  test::QueueKeys({"Ins", "Enter"});
  SelectWorkWindow(kChooseWindow);
  // Inside (127..382): s = 127, centred at 127 + 63.
  EXPECT_EQ(Of(WorkWindow), Square(190, 190, 127));
  EXPECT_EQ(WindowStack.depth, 2);
  EXPECT_FALSE(test::InputPending());
}

TEST_F(WorkWindowTest, SixWindowsDeepEnterIsIgnoredUntilBackspace) {
  for (int i = 0; i < 6; ++i) ASSERT_EQ(PushWindow(), 1);
  EXPECT_EQ(PushWindow(), 0);
  test::QueueKeys({"Enter", "Ins", "Backspace"});
  SelectWorkWindow(kChooseWindow);
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(Of(WorkWindow), kWhole);
  EXPECT_EQ(WindowStack.depth, 0);
}

TEST_F(WorkWindowTest, BackspaceReturnsToTheWholeFrame) {
  test::QueueKeys({"Enter"});
  SelectWorkWindow(kChooseWindow);
  test::QueueKeys({"Enter"});
  SelectWorkWindow(kChooseWindow);
  ASSERT_EQ(WindowStack.depth, 2);
  test::QueueKey("Backspace");
  SelectWorkWindow(kChooseWindow);
  EXPECT_EQ(Of(WorkWindow), kWhole);
  EXPECT_EQ(WindowStack.depth, 0);
  EXPECT_EQ(Pixel(479, 479), Shown(510, 510));
}

// Delete (or both buttons) steps out to the previous window and goes on selecting there,
// starting from the window just left.
class StepOutTest : public WorkWindowTest, public testing::WithParamInterface<std::string> {};

TEST_P(StepOutTest, ReturnsToThePreviousWindow) {
  test::QueueKey("Enter");
  SelectWorkWindow(kChooseWindow);
  ASSERT_EQ(Of(WorkWindow), kFirstCandidate);
  Queue(GetParam());
  EXPECT_THROW(SelectWorkWindow(kChooseWindow), InputExhausted);
  EXPECT_EQ(Of(WorkWindow), kWhole);
  EXPECT_EQ(WindowStack.depth, 0);
  EXPECT_TRUE(Framed(119, 200) && Framed(358, 200));
  EXPECT_EQ(test::TextAt(528, 8, 3, TextColor), "127");
}

INSTANTIATE_TEST_SUITE_P(Inputs, StepOutTest, testing::Values("key Del", "click both"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.index == 0 ? "Delete" : "BothButtons";
                         });

TEST_F(WorkWindowTest, StepOutAtTheOutermostLevelDoesNothing) {
  EXPECT_EQ(SelectWorkWindow(kStepOutOfWindow), 0);
  test::QueueKeys({"Del", "Right", "Enter"});
  SelectWorkWindow(kChooseWindow);
  EXPECT_EQ(Of(WorkWindow), Square(128, 127, 255));
  EXPECT_EQ(WindowStack.depth, 1);
}

TEST_F(WorkWindowTest, ModeZeroEmptiesTheStack) {
  ASSERT_EQ(PushWindow(), 1);
  ASSERT_EQ(PushWindow(), 1);
  EXPECT_EQ(SelectWorkWindow(kEmptyWindowStack), 1);
  EXPECT_EQ(WindowStack.depth, 0);
}

TEST_F(WorkWindowTest, WindowUnderSevenPixelsCannotBeSelected) {
  WorkWindow = Rect{10, 10, 15, 200};
  EXPECT_EQ(SelectWorkWindow(kChooseWindow), 0);
  WorkWindow = Rect{10, 10, 200, 15};
  EXPECT_EQ(SelectWorkWindow(kChooseWindow), 0);
}

// A window wider than high (a small image just loaded) keeps the candidate in its rows.
TEST_F(WorkWindowTest, CandidateStaysInsideAWideWindow) {
  WorkWindow = Rect{0, 0, 95, 31};
  for (int i = 0; i < 20; ++i) test::QueueText("+");
  test::QueueKey("Enter");
  SelectWorkWindow(kChooseWindow);
  EXPECT_EQ(Of(WorkWindow), Square(3, 0, 30));
}

TEST_F(WorkWindowTest, F1ShowsTopic33) {
  test::WriteFile("zu.hlp", "#33\r\n" + std::string("Рамка"_cp) + "\r\n");
  LoadHelpIndex("zu.hlp");
  test::LeaveTheNextDialogOnScreen(2);  // the help text, then the copy of the screen
  test::QueueKeys({"F1", "Esc", "Esc"});
  SelectWorkWindow(kChooseWindow);
  EXPECT_FALSE(test::InputPending());
  // Five characters and the break: the panel spans 287 … 351, the text starts at 299.
  EXPECT_EQ(test::TextAt(299, 235, 5, LightColor), "Рамка");
}

TEST_F(WorkWindowTest, StatusPanelLabelsAndNumbers) {
  EXPECT_EQ(test::TextAt(488, 8, 5, TextColor), "Left:");
  EXPECT_EQ(test::TextAt(558, 8, 6, TextColor), "Width:");
  EXPECT_EQ(test::TextAt(488, 24, 4, TextColor), "Top:");
  EXPECT_EQ(test::TextAt(550, 24, 7, TextColor), "Height:");
  EXPECT_EQ(test::TextAt(528, 8, 1, TextColor), "0");
  EXPECT_EQ(test::TextAt(606, 8, 3, TextColor), "512");
  EXPECT_EQ(Pixel(480, 20), 0);  // the black outline of the bevel
  EXPECT_EQ(Pixel(481, 20), LightColor);
}

// A number is redrawn only when it changes; a full redraw draws all of them again.
TEST_F(WorkWindowTest, StatusNumbersAreRedrawnOnlyWhenTheyChange) {
  auto scribble = [] {
    setfillstyle(SOLID_FILL, 9);
    bar(528, 8, 551, 15);
  };
  scribble();
  ShowWindowStatus(0, 0, 512, 512, 0);
  EXPECT_EQ(test::CountColor(528, 8, 551, 15, 9), 24 * 8);
  ShowWindowStatus(42, 0, 512, 512, 0);
  EXPECT_EQ(test::TextAt(528, 8, 2, TextColor), "42");
  EXPECT_EQ(test::CountColor(528, 8, 551, 15, 9), 0);
  scribble();
  ShowWindowStatus(42, 0, 512, 512, 1);
  EXPECT_EQ(test::TextAt(528, 8, 2, TextColor), "42");
  EXPECT_EQ(test::CountColor(528, 8, 551, 15, 9), 0);
}

TEST_F(WorkWindowTest, LoopRedrawStepShowsTheWholeWindowStatus) {
  WorkWindow = Rect{5, 9, 104, 45};
  ShowWorkWindowStatus();
  EXPECT_EQ(RedisplayPending, 8);
  EXPECT_EQ(test::TextAt(528, 8, 1, TextColor), "5");
  EXPECT_EQ(test::TextAt(520, 24, 1, TextColor), "9");
  EXPECT_EQ(test::TextAt(606, 8, 3, TextColor), "100");
  EXPECT_EQ(test::TextAt(606, 24, 2, TextColor), "37");
}

}  // namespace
}  // namespace zu
