// The main menu loop: both menu tables, their dispatch, the processing sub-menu, the exit
// question, and the network camera service as the shell starts and stops it.
#pragma once

#include "ui/menu.h"

namespace zu {

// The menus' item lists, taken from their tables: texts closed by an end entry that remembers
// the item chosen last.
extern MenuItem* const MainMenuItems;
extern MenuItem* const ProcessingMenuItems;

void DrawMainMenu();  // every item, no highlight
// Runs the main menu until the exit question is answered "Да".
void MainLoop();

// The network camera service; the shell remembers whether it runs so that leaving stops it.
void StartCameraService();
void StopCameraService();
bool CameraServiceRunning();

}  // namespace zu
