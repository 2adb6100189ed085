// The main loop: one command per choice, then what the command may have disturbed is redrawn
// (the picture lazily, through RedisplayPending, and the status panel at once).
#include "shell/mainloop.h"

#include <array>
#include <cstddef>

#include "objects/limits.h"
#include "objects/objectbuffer.h"
#include "objects/objectview.h"
#include "objects/segment.h"
#include "objects/statistics.h"
#include "platform/cp866.h"
#include "pointops/binarize.h"
#include "pointops/contrast.h"
#include "pointops/filters.h"
#include "pointops/noise.h"
#include "pointops/transform.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"
#include "sources/camera.h"
#include "sources/loadsave.h"
#include "sources/netcamera.h"
#include "ui/dialogs.h"

namespace zu {

namespace {

// What the loop redraws after a command that reports it may have disturbed it.
enum class Redraw {
  kNothing,
  kPicture,  // the picture, once the menu waits again (RedisplayPending)
  kWindow,   // the picture and the status panel in full: the working window may be another
  kMenuAndPicture,  // the main menu, which the command drew over, and the picture
};

// One menu item: its text, its command (false when the command reports nothing to redraw),
// the help topic F1 shows on it, and what the loop redraws after it.
struct MenuRow {
  const char* text;
  bool (*command)();
  int16_t help;
  Redraw redraw;
};

// A command whose result the loop does not look at.
template <auto command>
bool Always() {
  command();
  return true;
}

// An image read, or the selector left without a choice, starts the objects afresh and empties
// the stack of windows; a failed read leaves everything as it was.
bool Load() {
  if (LoadCommand() == 0) return false;
  ResetObjectBuffer();
  SelectWorkWindow(kEmptyWindowStack);
  return true;
}

bool Camera() {
  ResetObjectBuffer();
  CameraCommand();
  return true;
}

bool Window() {
  SelectWorkWindow(kChooseWindow);
  return true;
}

bool ProcessingMenu();

constexpr MenuRow kMainRows[] = {
    {"Загрузить"_cp, Load, kMainMenuHelp + 0, Redraw::kWindow},
    {"Сохранить"_cp, Always<SaveCommand>, kMainMenuHelp + 1, Redraw::kNothing},
    {"Камера"_cp, Camera, kMainMenuHelp + 2, Redraw::kWindow},
    {"Окно"_cp, Window, kMainMenuHelp + 3, Redraw::kWindow},
    {"Бинаризация"_cp, [] { return BinarizeCommand() != 0; }, kMainMenuHelp + 4,
     Redraw::kPicture},
    {"Контраст"_cp, Always<ContrastCommand>, kMainMenuHelp + 5, Redraw::kPicture},
    {"Преобразование"_cp, Always<TransformCommand>, kMainMenuHelp + 6,
     Redraw::kMenuAndPicture},
    {"Обработка"_cp, ProcessingMenu, kMainMenuHelp + 7, Redraw::kNothing},
};

constexpr MenuRow kProcessingRows[] = {
    {"Импульсный шум"_cp, Always<NoiseCommand>, kProcessingMenuHelp + 0, Redraw::kPicture},
    {"Фильтрация"_cp, [] { return FilterCommand() == 1; }, kProcessingMenuHelp + 1,
     Redraw::kPicture},
    {"Объекты"_cp, Always<ObjectsCommand>, kProcessingMenuHelp + 2, Redraw::kNothing},
    {"Просмотр"_cp, Always<ViewObjects>, kProcessingMenuHelp + 3, Redraw::kNothing},
    {"Ограничения"_cp, Always<RestrictObjects>, kProcessingMenuHelp + 4, Redraw::kNothing},
    {"Гистограмма"_cp, Always<FeatureStatistics>, kProcessingMenuHelp + 5, Redraw::kNothing},
    {"Удаление"_cp, Always<DeleteObjects>, kProcessingMenuHelp + 6, Redraw::kNothing},
};

// The menu shows HelpContext plus the item's index: each row's topic must be the one it gets.
template <std::size_t N>
constexpr bool TopicsFollowRows(const MenuRow (&rows)[N], int16_t base) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].help != base + static_cast<int16_t>(i)) return false;
  return true;
}
static_assert(TopicsFollowRows(kMainRows, kMainMenuHelp));
static_assert(TopicsFollowRows(kProcessingRows, kProcessingMenuHelp));

template <std::size_t N>
constexpr std::array<MenuItem, N + 1> ItemsOf(const MenuRow (&rows)[N]) {
  std::array<MenuItem, N + 1> items{};
  for (std::size_t i = 0; i < N; ++i) items[i] = {rows[i].text, 0};
  items[N] = {nullptr, 0};
  return items;
}

constinit std::array mainItems = ItemsOf(kMainRows);
constinit std::array processingItems = ItemsOf(kProcessingRows);

bool ServiceRunning = false;

int16_t ChooseFrom(MenuItem* items) {
  return Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, items, kMenuColumn,
              kMenuRun);
}

void DrawMenu(MenuItem* items) {
  Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, items, kMenuColumn,
       kMenuDrawOnly);
}

// Runs the chosen row's command and redraws what it may have disturbed; any other result of
// the menu (a key that leaves it) does nothing.
template <std::size_t N>
void RunRow(const MenuRow (&rows)[N], int16_t choice) {
  if (choice < 0 || choice >= static_cast<int16_t>(N)) return;
  const MenuRow& row = rows[choice];
  if (!row.command()) return;
  switch (row.redraw) {
    case Redraw::kNothing: break;
    case Redraw::kPicture: RedisplayPending = kRedisplayWanted; break;
    case Redraw::kWindow: ShowWorkWindowStatus(); break;
    case Redraw::kMenuAndPicture:
      DrawMenuPanel();
      DrawMainMenu();
      RedisplayPending = kRedisplayWanted;
      break;
  }
}

bool ProcessingMenu() {
  DrawMenuPanel();
  DrawMenu(ProcessingMenuItems);
  for (;;) {
    HelpContext = kProcessingMenuHelp;
    int16_t choice = ChooseFrom(ProcessingMenuItems);
    if (choice == -1) break;
    RunRow(kProcessingRows, choice);
  }
  DrawMenuPanel();
  DrawMainMenu();
  return true;
}

bool ExitConfirmed() {
  HelpContext = kNoChoiceHelp;
  return AskChoice("Выходить, Вы уверены?"_cp, {"Да"_cp, "Нет"_cp}, 0) == 0;
}

}  // namespace

MenuItem* const MainMenuItems = mainItems.data();
MenuItem* const ProcessingMenuItems = processingItems.data();

void DrawMainMenu() { DrawMenu(MainMenuItems); }

void MainLoop() {
  for (;;) {
    HelpContext = kMainMenuHelp;
    if (NetWholeSession == 0) StartCameraService();
    int16_t choice = ChooseFrom(MainMenuItems);
    if (NetWholeSession == 0) StopCameraService();
    if (choice == -1) {
      if (ExitConfirmed()) return;
      continue;
    }
    RunRow(kMainRows, choice);
  }
}

void StartCameraService() {
  StartNetCamera();
  ServiceRunning = true;
}

void StopCameraService() {
  StopNetCamera();
  ServiceRunning = false;
}

bool CameraServiceRunning() { return ServiceRunning; }

}  // namespace zu
