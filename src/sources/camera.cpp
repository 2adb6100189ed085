// The camera roles, the probe and the camera command.
#include "sources/camera.h"

namespace zu {

int16_t CameraLive = 1;
int16_t RgbGrabber = 0;
CaptureFunction CaptureRoutine = nullptr;

// No frame grabber is driven on this platform yet: the probe finds none, and the camera
// command has no picture to take, so it returns at once.
int16_t ProbeCamera() { return 0; }

void CameraCommand() {}

}  // namespace zu
