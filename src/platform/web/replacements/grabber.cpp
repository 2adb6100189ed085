// The frame grabber of a page: the browser's camera, when the user let the page use one, is
// the grey driver. The RGB grabber has no counterpart in a page.
#include "platform/grabber.h"

#include "platform/web/page_calls.h"

namespace zu {

namespace {

GrabberFault pendingFault = GrabberFault::None;
bool faultTold = false;

void Fault(GrabberFault fault) {
  if (faultTold) return;
  faultTold = true;
  pendingFault = fault;
}

// After a fault the camera is not asked again during the run, as a failed source is not
// started again.
int16_t CaptureBrowserFrame(uint8_t* frame) {
  if (faultTold) return -1;
  if (zu_page_camera_picture(frame) != 0) return 0;
  Fault(zu_page_camera_ended() != 0 ? GrabberFault::Ended : GrabberFault::NoPicture);
  return -1;
}

}  // namespace

GrabberEntry GreyGrabberEntry() {
  return zu_page_camera_present() != 0 ? CaptureBrowserFrame : nullptr;
}

bool RgbGrabberPresent() { return false; }
bool RgbGrabberStart() { return false; }
void RgbGrabberLine(uint8_t*) {}
void RgbGrabberEnd() {}

GrabberFaultReport TakeGrabberFault() {
  GrabberFaultReport report;
  report.fault = pendingFault;
  if (pendingFault == GrabberFault::Ended) report.reason = "the browser's camera stream ended";
  if (pendingFault == GrabberFault::NoPicture) report.reason = "the browser's camera gave no frame";
  pendingFault = GrabberFault::None;
  return report;
}

}  // namespace zu
