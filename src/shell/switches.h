// The command-line switches: the camera roles read from the end of the argument list.
#pragma once

namespace zu {

// Reads and consumes the switches, last argument first; returns how many arguments remain
// (the program name included). Probes the camera and may ask whether this is the camera station.
int ReadSwitches(int argc, char** argv);

// Whether an argument is written as a switch: "/" and a switch's letters, or "/" and a word that
// is no path (no dot, no further "/", naming nothing). Other arguments from the root are paths.
bool LooksLikeSwitch(const char* arg);

}  // namespace zu
