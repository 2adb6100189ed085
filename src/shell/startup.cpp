// The program entry: start-up in its fixed order, the main loop, and leaving through the exit
// screen, also when the user closes the window instead of answering the exit question.
#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/settings.h"
#include "services/settings_files.h"
#include "services/workwindow.h"
#include "shell/exitscreen.h"
#include "shell/frameargument.h"
#include "shell/mainloop.h"
#include "shell/switches.h"
#include "sources/netcamera.h"

namespace zu {

namespace {

bool EnterMode() {
  std::string reason;
  if (EnterGraphicsMode(reason)) return true;
  std::fprintf(stderr, "VESA1 support is absent.\nzu: %s\n", reason.c_str());
  return false;
}

// Also run when the user closes the window: that is answered as "Да" to the exit question.
void LeaveProgram() {
  restorecrtmode();
  PrintExitScreen();
  if (CameraServiceRunning()) StopCameraService();
}

bool StartUp(int argc, char** argv) {
  SetLutMode(kGreyForm);
  InitLayout();
  argc = ReadSwitches(argc, argv);
  LoadHelpIndex(kHelpFile);
  ReadSettingsFile(ParamTable);
  ReadSettingsFile(LimitTable);
  std::string error;
  if (!ProvideImageFrame(argc, argv, error)) {
    restorecrtmode();
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  DrawMenuPanel();
  if (NetWholeSession == 1) StartCameraService();
  DrawMainMenu();
  // The whole frame unless an image named on the command line set a smaller window.
  DrawWorkWindowStatus();
  return true;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  if (!EnterMode()) return 1;
  SetLeaveHandler(LeaveProgram);
  if (!StartUp(argc, argv)) return 1;
  MainLoop();
  LeaveProgram();
  return 0;
}

}  // namespace zu
