// The messages of the camera's sources: a fault of the grabber's source, told once.
#pragma once

namespace zu {

// Shows the grabbers' pending fault, if any, in the message box, and its reason in GStreamer's
// own words on standard error (too long for the box).
void ReportCameraFault();

}  // namespace zu
