// The main loop: one command per choice, then what the command may have disturbed is redrawn
// (the picture lazily, through RedisplayPending, and the status panel at once).
#include "shell/mainloop.h"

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
#include "shell/help.h"
#include "shell/imageframe.h"
#include "shell/workwindow.h"
#include "sources/camera.h"
#include "sources/loadsave.h"
#include "sources/netcamera.h"
#include "ui/dialogs.h"
#include "ui/furniture.h"
#include "ui/layout.h"

namespace zu {

MenuItem MainMenuItems[9] = {
    {"Загрузить"_cp, 0},   {"Сохранить"_cp, 0},      {"Камера"_cp, 0},
    {"Окно"_cp, 0},        {"Бинаризация"_cp, 0},    {"Контраст"_cp, 0},
    {"Преобразование"_cp, 0}, {"Обработка"_cp, 0},   {nullptr, 0},
};

MenuItem ProcessingMenuItems[8] = {
    {"Импульсный шум"_cp, 0}, {"Фильтрация"_cp, 0},  {"Объекты"_cp, 0},
    {"Просмотр"_cp, 0},       {"Ограничения"_cp, 0}, {"Гистограмма"_cp, 0},
    {"Удаление"_cp, 0},       {nullptr, 0},
};

namespace {

// The sub-menu's own help topics, 10 to 16, so that F1 there never shows a main-menu topic.
constexpr int16_t kProcessingHelpBase = 10;

bool ServiceRunning = false;

int16_t ChooseFrom(MenuItem* items) {
  return Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, items, 1, 0);
}

void DrawMenu(MenuItem* items) {
  Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, items, 1, -1);
}

void RunProcessingCommand(int16_t choice) {
  switch (choice) {
    case 0:
      NoiseCommand();
      RedisplayPending = 8;
      break;
    case 1:
      if (FilterCommand() == 1) RedisplayPending = 8;
      break;
    case 2: ObjectsCommand(); break;
    case 3: ViewObjects(); break;
    case 4: RestrictObjects(); break;
    case 5: FeatureStatistics(); break;
    case 6: DeleteObjects(); break;
    default: break;
  }
}

void ProcessingMenu() {
  DrawMenuPanel();
  DrawMenu(ProcessingMenuItems);
  for (;;) {
    HelpContext = kProcessingHelpBase;
    int16_t choice = ChooseFrom(ProcessingMenuItems);
    if (choice == -1) break;
    RunProcessingCommand(choice);
  }
  DrawMenuPanel();
  DrawMainMenu();
}

bool ExitConfirmed() {
  HelpContext = -2;
  return AskChoice("Выходить, Вы уверены?"_cp, {"Да"_cp, "Нет"_cp}, 0) == 0;
}

// Returns false when the user has confirmed leaving.
bool RunMainCommand(int16_t choice) {
  switch (choice) {
    case 0:
      if (LoadCommand() != 0) {
        ResetObjectBuffer();
        ShowWorkWindowStatus();
        SelectWorkWindow(0);
      }
      break;
    case 1: SaveCommand(); break;
    case 2:
      ResetObjectBuffer();
      CameraCommand();
      ShowWorkWindowStatus();
      break;
    case 3:
      SelectWorkWindow(1);
      ShowWorkWindowStatus();
      break;
    case 4:
      if (BinarizeCommand() != 0) RedisplayPending = 8;
      break;
    case 5:
      ContrastCommand();
      RedisplayPending = 8;
      break;
    case 6:
      TransformCommand();
      RedisplayPending = 8;
      break;
    case 7: ProcessingMenu(); break;
    case -1: return !ExitConfirmed();
    default: break;
  }
  return true;
}

}  // namespace

void DrawMenuPanel() {
  Panel(MenuPanel.left, MenuPanel.top, MenuPanel.right, MenuPanel.bottom, 1);
}

void DrawMainMenu() { DrawMenu(MainMenuItems); }

void MainLoop() {
  for (;;) {
    HelpContext = 0;
    if (NetWholeSession == 0) StartCameraService();
    int16_t choice = ChooseFrom(MainMenuItems);
    if (NetWholeSession == 0) StopCameraService();
    if (!RunMainCommand(choice)) return;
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
