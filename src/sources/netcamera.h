// The network camera service, started and stopped by the shell.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t CameraMode;       // 0 no network role, 1 network client, 2 camera server
extern int16_t NetWholeSession;  // 1: the service runs for the whole session; 0: while the menu waits

void StartNetCamera();
void StopNetCamera();

}  // namespace zu
