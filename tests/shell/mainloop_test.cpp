// The main loop: both menus in the menu panel, what each choice runs and redraws, the exit
// question, and the network service around the menu's wait.
#include <string>
#include <vector>

#include "camera_sources.h"
#include "platform/cp866.h"
#include "services/binaryplane.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"
#include "shell/mainloop.h"
#include "shell_helpers.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::InputExhausted;

class MainLoopTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    test::FillFramePattern();
    DrawMenuPanel();
    DrawMainMenu();
    ShowWindowStatus(0, 0, 512, 512, 1);
  }
  // Runs the loop until it waits for input the test has not queued.
  static void RunUntilWaiting() { EXPECT_THROW(MainLoop(), InputExhausted); }
};

// The text of item i of n in a column menu in MenuRect, read in `color`.
std::string MenuText(int i, int n, int length, int color) {
  const Rect& r = MenuRect;
  int top = r.top + i * (r.bottom - r.top + 2) / n;
  int bottom = r.top + (i + 1) * (r.bottom - r.top + 2) / n - 2;
  int x = r.left + (r.right - r.left - 8 * length) / 2 + 1;
  int y = top + (bottom - top - CharHeight) / 2 + 1;
  return test::TextAt(x, y, length, color);
}

// A column menu in MenuRect with these items, the first one highlighted.
void ExpectMenu(const std::vector<std::string>& items) {
  int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i) {
    int length = static_cast<int>(Utf8ToCp866(items[i]).size());
    EXPECT_EQ(MenuText(i, n, length, i == 0 ? HighlightColor : TextColor), items[i]) << i;
  }
}

TEST_F(MainLoopTest, MainMenuItemsInTheirBoxes) {
  RunUntilWaiting();
  ExpectMenu({"Загрузить", "Сохранить", "Камера", "Окно", "Бинаризация", "Контраст",
              "Преобразование", "Обработка"});
  EXPECT_EQ(HelpContext, 0);
}

// The transformation's level list takes the menu panel; the main menu is back when it closes,
// the highlight on the transformation.
TEST_F(MainLoopTest, TheMainMenuReplacesTheTransformationsList) {
  test::QueueKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Enter", "Esc"});
  RunUntilWaiting();
  EXPECT_EQ(MenuText(0, 8, 9, TextColor), "Загрузить");
  EXPECT_EQ(MenuText(6, 8, 14, HighlightColor), "Преобразование");
}

// Esc asks "Выходить, Вы уверены?" with "Да" first, and Enter leaves the loop. The question is
// left on the screen here, so that it can be read afterwards.
TEST_F(MainLoopTest, ExitQuestionAnsweredYesEndsTheLoop) {
  test::LeaveTheNextDialogOnScreen(1);
  test::QueueKeys({"Esc", "Enter"});
  MainLoop();
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(HelpContext, -2);
  EXPECT_EQ(test::TextAt(215, 251, 21, TextColor), "Выходить, Вы уверены?");
  EXPECT_EQ(test::TextAt(235, 274, 2, HighlightColor), "Да");
  EXPECT_EQ(test::TextAt(345, 274, 3, TextColor), "Нет");
}

// "Нет" (or Esc) goes back to the main menu, the highlight on the item chosen last.
TEST_F(MainLoopTest, AnsweringNoReturnsToTheItemLastChosen) {
  test::QueueKeys({"Down", "Down", "Down", "Enter", "Esc", "Esc", "Right", "Enter", "Esc", "Esc"});
  RunUntilWaiting();
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(MainMenuItems[8].index, 3);
  EXPECT_EQ(MenuText(3, 8, 4, HighlightColor), "Окно");
  EXPECT_EQ(MenuText(0, 8, 9, TextColor), "Загрузить");
}

// "Окно": the selection, then the loop's redraw: the status panel in full and the picture
// of the new window once the menu waits.
TEST_F(MainLoopTest, WindowChoiceZoomsAndRedraws) {
  test::QueueKeys({"Down", "Down", "Down", "Enter", "Right", "Enter"});
  RunUntilWaiting();
  EXPECT_EQ(WorkWindow.left, 128);
  EXPECT_EQ(WorkWindow.bottom, 382);
  EXPECT_EQ(RedisplayPending, 0);
  EXPECT_EQ(test::Pixel(0, 0), GreyLut[ImageFrame[512 * 127 + 128]]);
  EXPECT_EQ(test::TextAt(488, 8, 5, TextColor), "Left:");
  EXPECT_EQ(test::TextAt(528, 8, 3, TextColor), "128");
  EXPECT_EQ(test::TextAt(606, 24, 3, TextColor), "256");
}

// Even a load left without a file is a new image: the binary plane of an earlier binarization
// and the window history are given up, and the status panel shows the window again.
TEST_F(MainLoopTest, LoadLeftWithoutAFileStillResetsForANewImage) {
  ASSERT_TRUE(AllocBinaryPlane());
  ASSERT_EQ(PushWindow(), 1);
  ASSERT_EQ(PushWindow(), 1);
  test::QueueKeys({"Enter", "Esc"});
  RunUntilWaiting();
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_EQ(WindowStack.depth, 0);
  EXPECT_EQ(test::TextAt(606, 8, 3, TextColor), "512");
}

// "Камера" is a new image as a load is: the binary plane is given up before the shot, and
// once the menu waits the picture of the shot is drawn plain, without the zoom view's inset.
TEST_F(MainLoopTest, CameraShotIsShownWhenTheMenuWaits) {
  test::UseGreyCamera(test::SolidSource(0xffffff));
  ASSERT_EQ(ProbeCamera(), 1);
  ASSERT_TRUE(AllocBinaryPlane());
  CameraLive = 0;
  LiveViewMode = kZoomView;
  test::QueueKeys({"Down", "Down", "Enter"});
  RunUntilWaiting();
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_EQ(RedisplayPending, 0);
  EXPECT_EQ(test::CountColor(0, 0, 479, 479, GreyLut[255]), 480 * 480);
  EXPECT_EQ(test::TextAt(606, 8, 3, TextColor), "512");
}

TEST_F(MainLoopTest, ProcessingSubMenuHasItsOwnItemsAndHelpBase) {
  test::QueueKeys({"End", "Enter"});
  RunUntilWaiting();
  EXPECT_EQ(MainMenuItems[8].index, 7);
  ExpectMenu({"Импульсный шум", "Фильтрация", "Объекты", "Просмотр", "Ограничения",
              "Гистограмма", "Удаление"});
  EXPECT_EQ(HelpContext, 10);
}

// F1 on item 2 of the sub-menu shows topic 12, never the main menu's topic 2.
TEST_F(MainLoopTest, HelpInTheSubMenuShowsItsOwnTopics) {
  test::WriteFile("zu.hlp", "#2\r\nMAIN\r\n#12\r\nSUB\r\n");
  LoadHelpIndex("zu.hlp");
  // The menus take nothing from the far heap: the help text and the copy of the screen are
  // the first two blocks asked for.
  test::LeaveTheNextDialogOnScreen(2);
  test::QueueKeys({"End", "Enter", "Down", "Down", "F1", "Esc"});
  RunUntilWaiting();
  // "SUB" and its break are 4 wide: the panel spans 295 … 343, the text starts at 307.
  EXPECT_EQ(test::TextAt(307, 235, 3, LightColor), "SUB");
}

// Leaving the sub-menu draws the main menu again; its highlight returns to "Обработка".
TEST_F(MainLoopTest, LeavingTheSubMenuBringsBackTheMainMenu) {
  test::QueueKeys({"End", "Enter", "Down", "Esc"});
  RunUntilWaiting();
  EXPECT_EQ(ProcessingMenuItems[7].index, 1);
  EXPECT_EQ(MenuText(7, 8, 9, HighlightColor), "Обработка");
  EXPECT_EQ(MenuText(0, 8, 9, TextColor), "Загрузить");
  EXPECT_EQ(HelpContext, 0);
  // The sub-menu remembers its item for the next time.
  test::QueueKeys({"Enter"});
  RunUntilWaiting();
  EXPECT_EQ(MenuText(1, 7, 10, HighlightColor), "Фильтрация");
}

// With the service for the menu only, it runs while the main menu waits and never while a
// command works; with the whole-session service the loop leaves it alone.
TEST_F(MainLoopTest, MenuOnlyServiceRunsOnlyWhileTheMenuWaits) {
  NetWholeSession = 0;
  RunUntilWaiting();
  EXPECT_TRUE(CameraServiceRunning());
  test::QueueKeys({"Down", "Down", "Down", "Enter"});
  EXPECT_THROW(MainLoop(), InputExhausted);  // now inside the window selection
  EXPECT_FALSE(CameraServiceRunning());
}

TEST_F(MainLoopTest, WholeSessionServiceIsNotTouchedByTheLoop) {
  RunUntilWaiting();
  EXPECT_FALSE(CameraServiceRunning());
}

}  // namespace
}  // namespace zu
