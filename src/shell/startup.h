// The program entry: start-up, the main loop with both menus, leaving and the exit screen.
#pragma once

#include <cstdint>

namespace zu {

// Runs the program with its own arguments (program name first); returns the exit status.
int ProgramMain(int argc, char** argv);
void PrintExitScreen();

}  // namespace zu
