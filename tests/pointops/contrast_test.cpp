// The contrast command: levels moved by keys and mouse, the clamping order and the mapping.
#include "pointops/contrast.h"

#include <cstring>

#include "frame_fixture.h"
#include "pointops/histogram.h"
#include "services/help.h"
#include "services/keys.h"
#include "services/layout.h"

namespace zu {
namespace {

using test::Press;
using test::QueueKey;
using test::Type;
using ContrastTest = test::FrameTest;

struct Levels {
  int16_t low, high;
  bool operator==(const Levels&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Levels;
// without it a failed comparison prints raw bytes.
void PrintTo(const Levels& l, std::ostream* out) { *out << l.low << "/" << l.high; }

Levels Current() { return {ContrastLow, ContrastHigh}; }

TEST_F(ContrastTest, KeysMoveTheLevelsWithEachLevelClampedFirst) {
  // Up and PgUp bring the levels together by 1 and 8 each, Down and PgDn spread them; Left and
  // Right shift both by 1, Home and End by 16. Each level is clamped to 0 … 255 on its own, so a
  // shift against the edge narrows the range: Home turns 10/20 into −6/4 and then 0/4.
  struct Case { Levels start; std::vector<std::string> keys; Levels expected; } cases[] = {
      {{0, 255}, std::vector<std::string>(64, "Up"), {64, 191}},
      {{0, 255}, {"Up", "Up", "Left", "Right"}, {2, 253}},
      {{0, 255}, {"Down"}, {0, 255}},
      {{0, 255}, {"PgDn"}, {0, 255}},
      {{0, 100}, {"Left"}, {0, 99}},
      {{0, 100}, {"Right"}, {1, 101}},
      {{10, 20}, {"Home"}, {0, 4}},
      {{10, 20}, {"End"}, {26, 36}},
      {{100, 200}, {"PgUp"}, {108, 192}},
      {{100, 200}, {"PgDn"}, {92, 208}},
      {{127, 128}, {"Up"}, {127, 127}},  // crossed at 128/127, both meet in the middle
      {{250, 255}, {"End"}, {255, 255}},
  };
  for (const Case& c : cases) {
    ContrastLow = c.start.low;
    ContrastHigh = c.start.high;
    for (const std::string& key : c.keys) Press(key);
    // Esc ends the command but does not undo it, so the levels can be read after the return.
    QueueKey("Esc");
    ContrastCommand();
    EXPECT_EQ(Current(), c.expected) << c.keys.front() << " from " << c.start.low << "/" << c.start.high;
  }
}

TEST_F(ContrastTest, TypedCharactersWithTheKeyCodesActLikeTheKeys) {
  // Each capital has the character code of an extended key's second byte: G is 71, the code of
  // Home, so 100/200 moves down by 16 to 84/184. The small a matches no key and changes nothing.
  struct Case { const char* text; Levels expected; } cases[] = {
      {"G", {84, 184}}, {"H", {101, 199}}, {"I", {108, 192}}, {"K", {99, 199}},
      {"M", {101, 201}}, {"O", {116, 216}}, {"P", {99, 201}}, {"Q", {92, 208}}, {"a", {100, 200}}};
  for (const Case& c : cases) {
    ContrastLow = 100;
    ContrastHigh = 200;
    Type(c.text);
    QueueKey("Esc");
    ContrastCommand();
    EXPECT_EQ(Current(), c.expected) << c.text;
  }
}

TEST_F(ContrastTest, F1AndTheSemicolonShowHelp) {
  LoadHelpIndex("zu.hlp");
  // The help viewer takes the next key byte to close itself, so that "M", which acts like
  // Right, changes nothing.
  Press("F1");
  Type("M");
  // The semicolon is character 59, which is also the second byte of F1.
  Type(";");
  Type("M");
  QueueKey("Esc");
  ContrastCommand();
  EXPECT_EQ(Current(), (Levels{0, 255}));
}

TEST_F(ContrastTest, HelpLeavesThePictureAsItWas) {
  // The help lines belong inside the help panel, whose screen is put back when it closes;
  // the level texts' centred placement must not push them out over the picture.
  LoadHelpIndex("zu.hlp");
  Press("Right");
  QueueKey("Esc");
  ContrastCommand();
  const auto picture = test::CopyRect(0, 0, 479, 479);

  // Both runs have to end at 1/255, or the pictures could differ through the levels rather than
  // through the help.
  ContrastLow = 0;
  ContrastHigh = 255;
  Press("Right");
  Press("F1");
  Type("x");  // closes the help
  QueueKey("Esc");
  ContrastCommand();
  EXPECT_EQ(test::CopyRect(0, 0, 479, 479), picture);
}

TEST_F(ContrastTest, EnterSpaceAndAnyButtonEndTheCommand) {
  for (const char* ending : {"Enter", "Space"}) {
    Press("Right");
    QueueKey(ending);
    ContrastCommand();
  }
  test::QueueClick("left");
  ContrastCommand();
  test::QueueClick("middle");
  ContrastCommand();
  // The levels carry over from one call to the next: the two Rights add up to low 2, while high
  // stays clamped at 255. The clicks end the command without moving anything.
  EXPECT_EQ(Current(), (Levels{2, 255}));
  EXPECT_FALSE(test::InputPending());
}

TEST_F(ContrastTest, TheMouseShiftsSidewaysAndWidensDownwardsCarryingRemainders) {
  ContrastLow = 10;
  ContrastHigh = 100;
  // Here 5 = 2 · 2 + 1 and −7 = 4 · (−2) + 1: the quotient rounds down, so the remainder stays
  // positive for upward motion too.
  test::QueueMouse(5, -7);  // high += 2 − 2, low += 2 + 2; remainders 1 and 1
  QueueKey("Esc");
  ContrastCommand();
  EXPECT_EQ(Current(), (Levels{14, 100}));
  EXPECT_EQ(MouseDX, 1);
  EXPECT_EQ(MouseDY, 1);
}

TEST_F(ContrastTest, TheMappingStretchesTheRangeOverTheGreyRamp) {
  // Levels below the range give 64 and those from its upper end on give 127. With 50/50 the range
  // has no width and the ramp becomes a step between 49 and 50.
  struct Case { Levels levels; int level; uint8_t index; } cases[] = {
      {{64, 191}, 63, 64}, {{64, 191}, 64, 64}, {{64, 191}, 127, 95}, {{64, 191}, 190, 127},
      {{64, 191}, 191, 127}, {{0, 255}, 254, 127}, {{0, 255}, 4, 65}, {{50, 50}, 49, 64},
      {{50, 50}, 50, 127}};
  for (const Case& c : cases) {
    BuildContrastLut(c.levels.low, c.levels.high);
    EXPECT_EQ(GreyLut[c.level], c.index) << c.levels.low << "/" << c.levels.high << " at " << c.level;
  }
}

TEST_F(ContrastTest, TheInfoStripShowsBrightnessAndGain) {
  const auto before = test::Frame();
  Press("Up", 64);
  // Without an Esc the command runs out of input and throws, which leaves its strip on the screen
  // to be read.
  EXPECT_THROW(ContrastCommand(), test::InputExhausted);
  EXPECT_EQ(test::TextAt(519, 8, 10, TextColor), "Яркость 64");
  EXPECT_EQ(test::TextAt(507, 20, 13, TextColor), "Усиление 0.50");
  EXPECT_EQ(GreyLut[191], 127);
  EXPECT_EQ(test::Frame(), before);  // only the display changes
}

TEST_F(ContrastTest, AStartAtHighZeroRedrawsOnlyAtTheFirstChange) {
  ContrastLow = ContrastHigh = 0;
  uint8_t grey[256];
  std::memcpy(grey, GreyLut, sizeof grey);
  QueueKey("Esc");
  ContrastCommand();
  EXPECT_EQ(std::memcmp(grey, GreyLut, sizeof grey), 0);

  // The levels are still 0/0 here, and Right makes them 1/1, which forces the table to be rebuilt
  // as a step at level 1.
  Press("Right");
  QueueKey("Esc");
  ContrastCommand();
  EXPECT_EQ(GreyLut[0], 64);
  EXPECT_EQ(GreyLut[1], 127);
}

TEST_F(ContrastTest, TheMarkerFollowsTheRangeAndLeavesNoTrace) {
  ContrastLow = 100;
  ContrastHigh = 200;
  Press("Home");  // 84 … 184
  EXPECT_THROW(ContrastCommand(), test::InputExhausted);
  const Rect& p = InfoPanelRect;
  const int top = p.top + 2, bottom = p.bottom - 2;
  auto sideInColour15 = [&](int16_t level) {
    return test::CountColor(HistogramX(level), top + 1, HistogramX(level), bottom - 1, 15);
  };
  // Column 100 now lies inside the marker, whose top and bottom lines cross it, so only the rows
  // between them can show that the old side is gone.
  EXPECT_EQ(sideInColour15(100), 0);
  EXPECT_EQ(sideInColour15(200), 0);
  EXPECT_EQ(sideInColour15(84), bottom - top - 1);
  EXPECT_EQ(sideInColour15(184), bottom - top - 1);
  const int across = HistogramX(184) - HistogramX(84) + 1;
  for (int y : {top, bottom}) {
    EXPECT_EQ(test::CountColor(HistogramX(84), y, HistogramX(184), y, 15), across);
    EXPECT_EQ(test::CountColor(HistogramX(184) + 1, y, HistogramX(200), y, 15), 0);
  }
}

}  // namespace
}  // namespace zu
