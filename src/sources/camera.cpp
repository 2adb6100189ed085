#include "sources/camera.h"

namespace zu {

CaptureFunction CaptureRoutine = nullptr;

// No frame grabber is driven on this platform yet: the probe finds none.
int16_t ProbeCamera() { return 0; }

void CameraCommand() {
  if (CaptureRoutine == nullptr) return;
}

}  // namespace zu
