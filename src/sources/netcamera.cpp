#include "sources/netcamera.h"

namespace zu {

// The network camera service is not provided on this platform yet; the shell calls these at
// the points where the service starts and stops.
void StartNetCamera() {}
void StopNetCamera() {}

}  // namespace zu
