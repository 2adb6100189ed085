// A grabber source's fault told once: its reason on standard error, its message in a box.
#include "sources/camerafaults.h"

#include <cstdio>

#include "platform/cp866.h"
#include "platform/grabber.h"
#include "services/messagebox.h"

namespace zu {

namespace {

const char* FaultText(GrabberFault fault) {
  switch (fault) {
    case GrabberFault::BadDescription: return "Ошибка в описании камеры"_cp;
    case GrabberFault::Ended: return "Камера: поток окончен"_cp;
    case GrabberFault::Failed: return "Камера: сбой источника"_cp;
    case GrabberFault::NoPicture: return "Камера не даёт кадров"_cp;
    // None leaves the switch and yields null, which ReportCameraFault takes as nothing to tell, so
    // it can be called after any failed start.
    case GrabberFault::None: break;
  }
  return nullptr;
}

}  // namespace

void ReportCameraFault() {
  const GrabberFaultReport report = TakeGrabberFault();
  const char* text = FaultText(report.fault);
  if (text == nullptr) return;
  std::fprintf(stderr, "zu: camera: %s\n", report.reason.c_str());
  MessageBox(text);
}

}  // namespace zu
