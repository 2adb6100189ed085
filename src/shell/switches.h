// The command-line switches: the camera roles read from the end of the argument list.
#pragma once

namespace zu {

// Reads and consumes the switches, last argument first; returns how many arguments remain
// (the program name included). Probes the camera and may ask whether this is the camera station.
int ReadSwitches(int argc, char** argv);

}  // namespace zu
