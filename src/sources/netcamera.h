// The network camera service, started and stopped by the shell: a camera station serves its
// frame, and a station without a grabber fetches frames through its camera command.
#pragma once

#include <cstdint>

namespace zu {

// The station's part in the network camera.
inline constexpr int16_t kNoNetCamera = 0;
inline constexpr int16_t kNetCameraClient = 1;  // fetches frames from a camera station
inline constexpr int16_t kNetCameraServer = 2;  // serves its own frame
extern int16_t CameraMode;
extern int16_t NetWholeSession;  // 1: the service runs for the whole session; 0: while the menu waits

void StartNetCamera();
void StopNetCamera();

// The capture routine of a client: fetches the camera station's whole frame into `frame`.
// 1 when a transfer ran (a waiting key may have ended it part-way), 0 after a failure message.
[[nodiscard]] int16_t NetCapture(uint8_t* frame);

}  // namespace zu
