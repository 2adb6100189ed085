// The object view: the nearest-object search, the feature panel, the outline, the cursor keys
// and what each ending key leaves accepted.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "objects/objectdata.h"
#include "objects/objectview.h"
#include "objects/viewdrawing.h"
#include "objview_fixture.h"
#include "platform/farheap.h"
#include "platform/graphics.h"
#include "services/layout.h"
#include "services/settings.h"
#include "services/workwindow.h"

namespace zu::test::objview {
namespace {

using ViewTest = ObjectTablesTest;

// Object i of the view tests: a 2 × 2 square whose top-left pixel is (x, y).
int16_t AddSquare(int x, int y, uint8_t state) { return AddRectObject(x, y, 2, 2, state); }

TEST_F(ViewTest, NearestObjectByTableCentroidKeepingTheLowerIndexOnTies) {
  AddTableObject({10, 501, 4, 8, 0, 2, 2});
  AddTableObject({20, 501, 4, 8, 0, 2, 2});
  AddTableObject({10, 481, 4, 8, 0, 2, 2});
  struct { int16_t x, y, nearest; } cases[] = {
      {11, 10, 0}, {19, 12, 1}, {10, 29, 2}, {15, 10, 0}, {500, 10, 1}, {0, 500, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NearestObject(c.x, c.y, false), c.nearest) << c.x << ", " << c.y;
}

TEST_F(ViewTest, NearestObjectGivesWayToAWaitingKeyExceptAtTheStart) {
  for (int i = 0; i < 17; ++i) AddTableObject({float(10 * i), 400, 4, 8, 0, 2, 2});
  QueueKey("Space");
  EXPECT_EQ(NearestObject(160, 111, true), 16);
  EXPECT_EQ(NearestObject(160, 111, false), -1);
}

struct PanelRow {
  const char* name;
  const char* value;
};

void ExpectPanel(const PanelRow (&rows)[9]) {
  const int rowY[9] = {56, 74, 92, 111, 129, 147, 166, 184, 202};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(TextAt(494, rowY[i], int(std::string(rows[i].name).size()), TextColor),
              rows[i].name);
    const int length = int(std::string(rows[i].value).size());
    EXPECT_EQ(TextAt(563, rowY[i], length, TextColor), rows[i].value);
    // Nothing of a longer earlier value is left behind.
    EXPECT_EQ(CountColor(563 + 8 * length, rowY[i], 633, rowY[i] + 7, TextColor), 0);
  }
}

// The 10 × 10 square of the feature table: its outline, axes and direction of 135 degrees.
constexpr Row kSquare{24.5f, 485.5f, 100, 39.1421f, 2.3561945f, 13.7279f, 9.4853f};

TEST_F(ViewTest, FeaturePanelShowsTheWorldValuesOfTheView) {
  AddTableObject({300, 200, 2000, 180, 0.1f, 20, 100});
  AddTableObject(kSquare);
  ShowFeatures(-1);
  ShowFeatures(0);
  ShowFeatures(1);
  ExpectPanel({{"X_centr", "24.5"},
               {"Y_centr", "485.5"},
               {"Area", "100"},
               {"Perimtr", "39.14"},
               {"Radius", "5.642"},
               {"KForm", "1.104"},
               {"Direct", "135"},
               {"MinAxis", "13.73"},
               {"MaxAxis", "9.485"}});
  Scale = 2;
  ShowFeatures(1);
  ExpectPanel({{"X_centr", "49"},
               {"Y_centr", "971"},
               {"Area", "400"},
               {"Perimtr", "78.28"},
               {"Radius", "11.28"},
               {"KForm", "1.104"},
               {"Direct", "135"},
               {"MinAxis", "27.46"},
               {"MaxAxis", "18.97"}});
}

TEST_F(ViewTest, FeaturePanelDirectionIsRelativeToDirectAndNotWrapped) {
  AddTableObject(kSquare);
  Direct = float(std::numbers::pi);
  ShowFeatures(-1);
  ShowFeatures(0);
  EXPECT_EQ(TextAt(563, 166, 3, TextColor), "-45");
}

TEST_F(ViewTest, OutlineIsDrawnOverTheObjectAndErasedByASecondDrawing) {
  WorkWindow = {0, 0, 63, 63};
  const int16_t k = AddRectObject(20, 21, 10, 10, kAccepted);
  ASSERT_TRUE(AllocContourPoints());
  const std::vector<uint8_t> before = CopyRect(0, 0, 479, 479);
  setwritemode(XOR_PUT);
  setcolor(9);
  DrawOutline(k);
  // Frame columns 20 … 29 and rows 21 … 30 lie on screen columns 150 … 221, rows 157 … 229.
  EXPECT_GT(CountColor(150, 157, 221, 229, 9), 20);
  EXPECT_EQ(CountColor(0, 0, 479, 479, 9), CountColor(150, 157, 221, 229, 9));
  DrawOutline(k);
  EXPECT_EQ(CopyRect(0, 0, 479, 479), before);
}

TEST_F(ViewTest, NothingToViewOrNoMemoryReturnsAtOnce) {
  const std::vector<uint8_t> screen = CopyRect(0, 0, 639, 479);
  EXPECT_EQ(ViewObjects(), 0);
  AddSquare(100, 100, kAccepted);
  FailFarAllocation(1);
  EXPECT_EQ(ViewObjects(), 0);
  EXPECT_EQ(ObjectState[0], kAccepted);
  EXPECT_EQ(CopyRect(0, 0, 639, 479), screen);
}

struct EndingCase {
  const char* name;
  std::vector<std::string> keys;
  uint8_t near, far;  // the states afterwards of the object under the cursor and the other one
};

// The accepted object lies under the cursor's start, the rejected one far from it.
TEST_F(ViewTest, EachEndingKeyDecidesWhatStaysAccepted) {
  const EndingCase cases[] = {
      {"Enter", {"Enter"}, kAccepted, kRejected},
      {"mark, Enter", {"Space", "Enter"}, kRejected, kRejected},
      {"mark, left button", {"Space", "click left"}, kRejected, kRejected},
      {"mark, Esc", {"Space", "Esc"}, kAccepted, kRejected},
      {"mark, right button", {"Space", "click right"}, kAccepted, kRejected},
      {"Del", {"Del"}, kAccepted, kAccepted},
      {"Ins", {"Ins"}, kRejected, kRejected},
      {"mark, Ins", {"Space", "Ins"}, kAccepted, kRejected},
      {"mark, Del", {"Space", "Del"}, kRejected, kAccepted},
      {"mark twice, Enter", {"Space", "x", "Enter"}, kAccepted, kRejected},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillFrame(128);
    FoundCount = 0;
    AddRectObject(250, 250, 10, 10, kAccepted);
    AddRectObject(100, 100, 10, 10, kRejected);
    Type(c.keys);
    EXPECT_EQ(ViewObjects(), 1);
    EXPECT_FALSE(InputPending());
    EXPECT_EQ(ObjectState[0], c.near);
    EXPECT_EQ(ObjectState[1], c.far);
    EXPECT_EQ(AcceptedCount, (c.near == kAccepted) + (c.far == kAccepted));
    EXPECT_EQ(FramePixel(250, 250), c.near == kAccepted ? 255 : 253);
  }
}

TEST_F(ViewTest, MouseMovesTheCursorOnePixelAMickey) {
  AddRectObject(250, 250, 10, 10, kAccepted);
  AddRectObject(100, 100, 10, 10, kRejected);
  QueueMouse(-150, -150);
  QueueWait(50);  // motion read with a key in one pass moves the cursor after the key acts
  Type({"Space", "Enter"});
  ViewObjects();
  EXPECT_EQ(ObjectState[0], kAccepted);
  EXPECT_EQ(ObjectState[1], kAccepted);
}

// Two objects right of the cursor's start in a 64-pixel window; the cursor is pushed against
// the right edge and brought back by three steps of 4 pixels.
TEST_F(ViewTest, CursorStaysInsideTheWorkingWindow) {
  WorkWindow = {0, 0, 63, 63};
  AddRectObject(50, 31, 2, 2, kAccepted);  // column 50.5: the nearest to column 51
  AddRectObject(59, 31, 2, 2, kAccepted);  // column 59.5: where an unclamped cursor would be
  std::vector<std::string> keys(10, "Right");
  keys.insert(keys.end(), {"Left", "Left", "Left", "Space", "Enter"});
  Type(keys);
  ViewObjects();
  EXPECT_EQ(ObjectState[0], kRejected);
  EXPECT_EQ(ObjectState[1], kAccepted);
}

// A window 16 pixels wide gives a digit step of 0, one 17 wide a step of 1.
TEST_F(ViewTest, DigitStepIsASixteenthOfTheWindowWidth) {
  for (int16_t right : {15, 16}) {
    SCOPED_TRACE(right);
    WorkWindow = {0, 0, right, 15};
    FillFrame(128);
    FoundCount = 0;
    AddSquare(5, 7, kAccepted);   // nearest to the start (7, 7)
    AddSquare(10, 7, kAccepted);  // nearest to (10, 7)
    Type({"6", "6", "6", "Space", "Enter"});
    ViewObjects();
    EXPECT_EQ(ObjectState[0], right == 15 ? kRejected : kAccepted);
    EXPECT_EQ(ObjectState[1], right == 15 ? kAccepted : kRejected);
  }
}

// Eight objects 18 pixels from the start (79, 79) of a 160-pixel window (digit step 9): each
// key, pressed twice (digits) or four times (4-pixel keys), brings the cursor to one of them.
TEST_F(ViewTest, DigitAndCursorKeysMoveInTheirDirections) {
  struct Move {
    std::string key;
    int presses, dx, dy;
  };
  const Move moves[] = {
      {"1", 2, -1, 1}, {"2", 2, 0, 1},  {"3", 2, 1, 1},  {"4", 2, -1, 0},  {"5", 2, 0, 1},
      {"6", 2, 1, 0},  {"7", 2, -1, -1}, {"8", 2, 0, -1}, {"9", 2, 1, -1},
      {"Home", 4, -1, -1}, {"Up", 4, 0, -1}, {"PgUp", 4, 1, -1}, {"Left", 4, -1, 0},
      {"Right", 4, 1, 0}, {"End", 4, -1, 1}, {"Down", 4, 0, 1}, {"PgDn", 4, 1, 1},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.key);
    WorkWindow = {0, 0, 159, 159};
    FillFrame(128);
    FoundCount = 0;
    int target = -1;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int16_t k = AddSquare(79 + 18 * dx, 79 + 18 * dy, kAccepted);
        if (dx == m.dx && dy == m.dy) target = k;
      }
    std::vector<std::string> keys(m.presses, m.key);
    keys.insert(keys.end(), {"Space", "Enter"});
    Type(keys);
    ViewObjects();
    for (int16_t k = 0; k < FoundCount; ++k)
      EXPECT_EQ(ObjectState[k], k == target ? kRejected : kAccepted) << "object " << k;
  }
}

TEST_F(ViewTest, EndingTheViewLeavesThePictureAsItFoundIt) {
  AddRectObject(250, 250, 10, 10, kAccepted);
  AddRectObject(100, 100, 10, 10, kAccepted);
  const std::vector<uint8_t> picture = CopyRect(0, 0, 479, 479);
  QueueMouse(-150, -150);
  Type({"Up", "Esc"});
  ViewObjects();
  EXPECT_EQ(CopyRect(0, 0, 479, 479), picture);
}

}  // namespace
}  // namespace zu::test::objview
