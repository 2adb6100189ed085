// The program entry: start-up, the main loop with both menus, leaving and the exit screen.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t CameraMode;       // 0 none, 1 network client, 2 camera server
extern int16_t NetWholeSession;  // 1: the network service runs for the whole session
extern int16_t CameraLive;
extern int16_t RgbGrabber;

// Runs the program with its own arguments (program name first); returns the exit status.
int ProgramMain(int argc, char** argv);
void PrintExitScreen();

}  // namespace zu
