// The camera: the probe for a capture device and the camera command.
#pragma once

#include <cstdint>

namespace zu {

// 1: the camera command shows live frames until a key; 0: it takes one frame.
extern int16_t CameraLive;
// Non-zero when the RGB frame grabber is the capture source instead of the grey driver.
extern int16_t RgbGrabber;

using CaptureFunction = int16_t (*)(uint8_t* frame);
extern CaptureFunction CaptureRoutine;

int16_t ProbeCamera();  // non-zero when a capture device is usable
void CameraCommand();

}  // namespace zu
