// Row and column menus: boxes and texts, the highlight, keys, mouse motion and buttons, redraws.
#include "ui/menu.h"

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/farheap.h"
#include "platform/mouse.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "toolkit_fixtures.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;

// The list ends with an entry whose text is null, and the index of that entry carries the
// remembered highlight. With eight items it is items[8], which the menu reads on entry and which
// still holds the position afterwards.
std::vector<MenuItem> MainMenu(int16_t highlight = 0) {
  return {{"Загрузить"_cp, 0},   {"Сохранить"_cp, 0},   {"Камера"_cp, 0},
          {"Окно"_cp, 0},        {"Бинаризация"_cp, 0}, {"Контраст"_cp, 0},
          {"Преобразование"_cp, 0}, {"Обработка"_cp, 0}, {nullptr, highlight}};
}

// The remembered highlight ends up in items[count].index. The table holds five names, so count
// must stay between 0 and 5.
std::vector<MenuItem> Items(int count, int16_t highlight = 0) {
  static const char* const names[] = {"One", "Two", "Three", "Four", "Five"};
  std::vector<MenuItem> items;
  for (int i = 0; i < count; ++i) items.push_back({names[i], 0});
  items.push_back({nullptr, highlight});
  return items;
}

int16_t MainMenuAt(std::vector<MenuItem>& items, int16_t mode) {
  return Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, items.data(),
              kMenuColumn, mode);
}

// A row of boxes across the top of the screen.
int16_t RowMenu(std::vector<MenuItem>& items, int16_t mode = kMenuDrawAndRun) {
  return Menu(10, 10, 409, 40, items.data(), kMenuRow, mode);
}

// A column of boxes at the left of the screen.
int16_t ColumnMenu(std::vector<MenuItem>& items, int16_t mode = kMenuDrawAndRun) {
  return Menu(10, 10, 150, 210, items.data(), kMenuColumn, mode);
}

void WithMouse() {
  SetMousePresent(true);
  ResetMouse();
}

TEST_F(ScreenTest, MainMenuBoxesAndTexts) {
  Fill(MenuPanel.left, MenuPanel.top, MenuPanel.right, MenuPanel.bottom, kBackground);
  auto items = MainMenu();
  // A negative mode draws the boxes and comes back with the mode itself as the result, so no key
  // has to be queued.
  EXPECT_EQ(MainMenuAt(items, -3), -3);
  // The column's 230 rows do not divide evenly by eight, so the boxes are 27 or 28 rows high. Each
  // top is 239 + i * 230 / 8 rounded down: i = 3 gives 239 + 86 = 325. Each bottom lies two rows
  // above the next top.
  const int tops[] = {239, 267, 296, 325, 354, 382, 411, 440};
  const int bottoms[] = {265, 294, 323, 352, 380, 409, 438, 467};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Pixel(560, tops[i]), 0);  // the black outline on the box's first and last rows
    EXPECT_EQ(Pixel(560, bottoms[i]), 0);
    EXPECT_EQ(Pixel(560, tops[i] - 1), kBackground);  // one pixel between boxes
    EXPECT_EQ(Pixel(491, tops[i]), kBackground);      // corners left out
    EXPECT_EQ(Pixel(492, tops[i] + 1), LightColor);
    EXPECT_EQ(Pixel(629, bottoms[i] - 1), ShadowColor);
  }
  // Texts are centred on column 561 at eight pixels a character: nine characters start at 561 - 36
  // = 525, fourteen at 561 - 56 = 505. The text row is the box's top plus 10.
  EXPECT_EQ(TextAt(525, 249, 9, TextColor), "Загрузить");
  EXPECT_EQ(TextAt(545, 335, 4, TextColor), "Окно");
  EXPECT_EQ(TextAt(505, 421, 14, TextColor), "Преобразование");
}

TEST_F(ScreenTest, TextWiderThanItsBoxIsCentredRoundingDown) {
  Fill(0, 0, 200, 100, kBackground);
  MenuItem items[] = {{"\xDB\xDB\xDB\xDB", 0}, {nullptr, 0}};  // four full blocks, 32 pixels
  Menu(100, 0, 119, 20, items, kMenuRow, kMenuDrawOnly);
  // (19 − 32) / 2 rounds down to −7: the blocks start at column 94.
  EXPECT_EQ(Pixel(94, 10), TextColor);
  // Plain C++ division would turn -13 / 2 into -6 and start the text at column 95, so columns 93
  // and 94 together pin the rounding. The 32 pixels end at 125, spilling past the box on both
  // sides.
  EXPECT_EQ(Pixel(93, 10), kBackground);
  EXPECT_EQ(Pixel(125, 10), TextColor);
  EXPECT_EQ(Pixel(126, 10), kBackground);
}

TEST_F(ScreenTest, HighlightIsDrawnOnlyWhenTheModeIsNotNegative) {
  auto items = MainMenu(2);
  MainMenuAt(items, kMenuDrawOnly);
  EXPECT_EQ(TextAt(537, 306, 6, TextColor), "Камера");
  QueueKey("Esc");
  EXPECT_EQ(MainMenuAt(items, kMenuDrawAndRun), -1);
  EXPECT_EQ(TextAt(537, 306, 6, HighlightColor), "Камера");
  EXPECT_EQ(TextAt(525, 249, 9, TextColor), "Загрузить");
}

TEST_F(ScreenTest, ModeZeroRedrawsOnlyTheRememberedItem) {
  Fill(MenuPanel.left, MenuPanel.top, MenuPanel.right, MenuPanel.bottom, kBackground);
  auto items = MainMenu(5);
  QueueKey("Esc");
  EXPECT_EQ(MainMenuAt(items, kMenuRun), -1);
  EXPECT_EQ(Pixel(560, 382), 0);
  EXPECT_EQ(TextAt(529, 392, 8, HighlightColor), "Контраст");
  // Box 5 covers rows 382 to 409. The panel was filled beforehand, so a full count of background
  // pixels above and below shows that no other box was drawn. The + 1 terms are needed because
  // both edges belong to the rectangle.
  EXPECT_EQ(CountColor(MenuPanel.left, MenuPanel.top, MenuPanel.right, 381, kBackground),
            (MenuPanel.right - MenuPanel.left + 1) * (381 - MenuPanel.top + 1));
  EXPECT_EQ(CountColor(MenuPanel.left, 410, MenuPanel.right, MenuPanel.bottom, kBackground),
            (MenuPanel.right - MenuPanel.left + 1) * (MenuPanel.bottom - 410 + 1));
  EXPECT_EQ(items[8].index, 5);
}

TEST_F(ScreenTest, KeysAcrossTheMenuLeaveItWithMinusTheScanCode) {
  struct Case {
    bool vertical;
    const char* key;
    int16_t result;
  };
  // Arrows along the menu move the highlight and arrows across it leave, so Left and Right are
  // tried on a column, Up and Down on a row. Ins and Del leave both kinds.
  const Case cases[] = {
      {true, "Left", -75}, {true, "Right", -77}, {true, "Ins", -82}, {true, "Del", -83},
      {false, "Up", -72},  {false, "Down", -80}, {false, "Ins", -82}, {false, "Del", -83},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto items = Items(3, 1);
    QueueKey(c.key);
    EXPECT_EQ(c.vertical ? ColumnMenu(items) : RowMenu(items), c.result);
    EXPECT_EQ(items[3].index, 1);
    // The highlight is taken back: the caller moves on to another menu.
    const std::string two = c.vertical ? TextAt(69, 106, 3, TextColor) : TextAt(198, 22, 3, TextColor);
    EXPECT_EQ(two, "Two");
  }
}

TEST_F(ScreenTest, HighlightMovesAndStopsAtTheEnds) {
  struct Case {
    bool vertical;
    std::vector<std::string> keys;  // names, or "text:…" typed
    int16_t result;
  };
  // Moving past an end does not wrap round: Up from item 0 stays at 0, and four Downs in three
  // items stop at 2.
  const Case cases[] = {
      {true, {"Up", "Enter"}, 0},
      {true, {"Down", "Down", "Down", "Down", "Enter"}, 2},
      {true, {"End", "Up", "Enter"}, 1},
      {true, {"PgDn", "Home", "Enter"}, 0},
      {true, {"PgUp", "text:PPH", "Enter"}, 1},  // "P" and "H" share the codes of Down and Up
      {false, {"Right", "Right", "Right", "Left", "Enter"}, 1},
      {false, {"Left", "End", "Enter"}, 2},
      {false, {"text:MM", "text:K", "Enter"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front() + (c.vertical ? " column" : " row"));
    // The keys are all queued before the menu runs and are then consumed in order. MMK on a row
    // goes from item 0 to 1, 2 and back to 1, as the codes of M and K are those of Right and Left.
    for (const auto& k : c.keys) {
      if (k.rfind("text:", 0) == 0)
        QueueText(k.substr(5));
      else
        QueueKey(k);
    }
    auto items = Items(3);
    EXPECT_EQ(c.vertical ? ColumnMenu(items) : RowMenu(items), c.result);
    EXPECT_EQ(items[3].index, c.result);
  }
}

TEST_F(ScreenTest, MovingTheHighlightRecoloursOnlyTheTwoTexts) {
  auto items = Items(3);
  QueueKeys({"Down", "Esc"});
  EXPECT_EQ(ColumnMenu(items), -1);
  EXPECT_EQ(items[3].index, 1);
  EXPECT_EQ(TextAt(69, 106, 3, HighlightColor), "Two");
  EXPECT_EQ(TextAt(69, 39, 3, TextColor), "One");
}

TEST_F(ScreenTest, HundredMickeysRightMoveThreeItemsAndLeaveFour) {
  WithMouse();
  auto items = Items(5);
  // One item costs 32 mickeys across: 100 = 3 * 32 + 4, so the highlight goes from 0 to 3 and the
  // remainder stays in MouseDX. Five items leave room for another step, so the stop at 3 is not
  // the end of the row.
  QueueMouse(100, 0);
  QueueWait(50);
  QueueKey("Esc");
  EXPECT_EQ(RowMenu(items), -1);
  EXPECT_EQ(items[5].index, 3);
  EXPECT_EQ(MouseDX, 4);
}

TEST_F(ScreenTest, VerticalMotionWinsOverHorizontal) {
  WithMouse();
  auto items = Items(5);
  QueueMouse(40, 25);
  QueueWait(50);
  QueueKey("Esc");
  // Horizontal motion alone would have left the column with -77.
  EXPECT_EQ(ColumnMenu(items), -1);
  EXPECT_EQ(items[5].index, 1);
  // Both counts were drained: 40 - 32 leaves 8 across and 25 - 20 leaves 5 down. The horizontal
  // step is used up even though the vertical one decided the move.
  EXPECT_EQ(MouseDX, 8);
  EXPECT_EQ(MouseDY, 5);
}

TEST_F(ScreenTest, ButtonsChooseAndCancel) {
  WithMouse();
  auto items = Items(3, 2);
  QueueClick("left");
  EXPECT_EQ(RowMenu(items), 2);
  QueueClick("right");
  EXPECT_EQ(RowMenu(items), -1);
  EXPECT_EQ(items[3].index, 2);
}

TEST_F(ScreenTest, EnterPressesTheBoxInAndLetsItSpringBack) {
  auto items = Items(3);
  QueueKeys({"Right", "Enter"});
  const uint32_t start = VirtualMs();
  EXPECT_EQ(RowMenu(items), 1);
  // 20 ms pressed, 100 ms held (no button to wait for), 100 ms after springing back.
  EXPECT_GE(VirtualMs() - start, 220u);
  EXPECT_EQ(TextAt(198, 22, 3, HighlightColor), "Two");
  EXPECT_EQ(Pixel(200, 10), 0);
  EXPECT_EQ(Pixel(200, 11), LightColor);
  EXPECT_EQ(Pixel(200, 39), ShadowColor);
}

TEST_F(ScreenTest, WhileWaitingTheMenuRedrawsThePendingPicture) {
  FillFrame(200);
  RedisplayPending = 8;
  auto items = Items(3);
  // The wait gives the menu idle time before Esc, in which the picture is drawn. The pixel at 300,
  // 300 lies outside the column's rectangle, so its colour comes from the frame's value 200
  // through GreyLut.
  QueueWait(50);
  QueueKey("Esc");
  ColumnMenu(items);
  EXPECT_EQ(RedisplayPending, 0);
  EXPECT_EQ(Pixel(300, 300), GreyLut[200]);
}

// Help topics 5 and 6, each one line drawn at row 235 in the middle of the screen.
void TwoHelpTopics() {
  WriteFile("zu.hlp", "#5\r\nFive\r\n#6\r\nSix\r\n");
  LoadHelpIndex("zu.hlp");
}

TEST_F(ScreenTest, HelpKeyAndMiddleButtonShowTheTopicOfTheHighlightedItem) {
  WithMouse();
  TwoHelpTopics();
  // The topic shown is HelpContext plus the highlighted item: 5 + 1 = 6, hence "Six" and not
  // "Five".
  HelpContext = 5;
  for (const char* ask : {"F1", "middle"}) {
    SCOPED_TRACE(ask);
    // Clearing wipes the text left by the first pass, which would otherwise satisfy the check in
    // the second.
    Fill(200, 200, 400, 260, kBackground);
    FailFarAllocation(2);  // the help panel cannot save the screen and stays to be read
    auto items = Items(3, 1);
    if (std::string(ask) == "F1")
      QueueKey("F1");
    else
      QueueClick("middle");
    QueueWait(50);
    QueueKey("Esc");  // closes the help
    QueueWait(50);
    QueueKey("Esc");
    EXPECT_EQ(ColumnMenu(items), -1);
    EXPECT_EQ(TextAt(307, 235, 3, LightColor), "Six");
  }
}

TEST_F(ScreenTest, EmptyListReturnsAtOnce) {
  // With nothing but the terminator in the list the result is -1, the same as for a cancelled
  // menu, and no key is needed although the mode asks the menu to run.
  MenuItem items[] = {{nullptr, 0}};
  EXPECT_EQ(Menu(10, 10, 100, 100, items, kMenuColumn, kMenuDrawAndRun), -1);
}

}  // namespace
}  // namespace zu
