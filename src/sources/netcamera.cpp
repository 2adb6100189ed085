// The network roles and the start and stop of the network camera service.
#include "sources/netcamera.h"

namespace zu {

int16_t CameraMode = 1;
int16_t NetWholeSession = 1;

// The network camera service is not provided on this platform yet; the shell calls these at
// the points where the service starts and stops.
void StartNetCamera() {}
void StopNetCamera() {}

}  // namespace zu
