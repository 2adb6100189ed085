// The camera: the probe for a capture device and the camera command.
#pragma once

#include <cstdint>

namespace zu {

using CaptureFunction = int16_t (*)(uint8_t* frame);
extern CaptureFunction CaptureRoutine;

int16_t ProbeCamera();  // non-zero when a capture device is usable
void CameraCommand();

}  // namespace zu
