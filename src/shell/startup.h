// The program entry: start-up, the main loop, and leaving through the exit screen.
#pragma once

namespace zu {

// Runs the program with its own arguments (program name first); returns the exit status. The
// machine must be ready: a backend chosen and the font loaded, as the executable does first.
int ProgramMain(int argc, char** argv);

}  // namespace zu
