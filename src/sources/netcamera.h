// The network camera service, started and stopped by the shell: a camera station serves its
// frame, and a station without a grabber fetches frames through its camera command.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t CameraMode;       // 0 no network role, 1 network client, 2 camera server
extern int16_t NetWholeSession;  // 1: the service runs for the whole session; 0: while the menu waits

void StartNetCamera();
void StopNetCamera();

// The capture routine of a client: fetches the camera station's whole frame into `frame`.
// 1 when a transfer ran (a waiting key may have ended it part-way), 0 after a failure message.
int16_t NetCapture(uint8_t* frame);

}  // namespace zu
