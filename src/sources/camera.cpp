#include "sources/camera.h"

namespace zu {

CaptureFunction CaptureRoutine = nullptr;

// No frame grabber is driven on this platform yet: the probe finds none, and the camera
// command has no picture to take, so it returns at once.
int16_t ProbeCamera() { return 0; }

void CameraCommand() {}

}  // namespace zu
