// The camera probe and the camera command: live frames with their peak level in a small box,
// a magnified inset in the zoom view, until a key; the last frame stays as the image.
#include "sources/camera.h"

#include <cstdio>

#include "platform/cp866.h"
#include "platform/grabber.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "services/furniture.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "services/workwindow.h"
#include "sources/camerafaults.h"

namespace zu {

int16_t CameraLive = 1;
int16_t RgbGrabber = 0;
int16_t LiveViewMode = kPlainView;
bool LiveViewStopped = false;
CaptureFunction CaptureRoutine = nullptr;

namespace {

constexpr int16_t kLevelBoxWidth = 24;
constexpr int16_t kLevelBoxHeight = 10;
constexpr int16_t kLevelBoxDrop = 10;  // below the top of the info panel

// Centred at the top of the info panel.
Rect LevelBox() {
  const auto left =
      static_cast<int16_t>((InfoPanelRect.left + InfoPanelRect.right - kLevelBoxWidth) >> 1);
  const auto top = static_cast<int16_t>(InfoPanelRect.top + kLevelBoxDrop);
  return {left, top, static_cast<int16_t>(left + kLevelBoxWidth - 1),
          static_cast<int16_t>(top + kLevelBoxHeight - 1)};
}

void ShowLevel(const Rect& box) {
  setcolor(HighlightColor);
  setfillstyle(EMPTY_FILL, HighlightColor);
  bar(box.left, box.top, box.right, box.bottom);
  char text[8];
  std::snprintf(text, sizeof text, "%d", FramePeakLevel());
  outtextxy(box.left, box.top + 1, text);
}

// A quarter of a 16-bit sum, rounded towards minus infinity as the arithmetic shift does.
int16_t Quarter(int sum) { return static_cast<int16_t>(static_cast<int16_t>(sum) >> 2); }

// The central half of the working window, a little towards the top left, magnified into the
// central half of the image area.
void ShowZoomInset() {
  const Rect& w = WorkWindow;
  const int16_t areaWidth = static_cast<int16_t>(ImageArea.right - ImageArea.left + 1);
  BlitScaled(Quarter(3 * w.left + w.right - 8), Quarter(3 * w.top + w.bottom - 8),
             Quarter(3 * w.right + w.left - 8), Quarter(3 * w.bottom + w.top - 8),
             static_cast<int16_t>(ImageArea.left + Quarter(areaWidth)), Quarter(ImageArea.bottom),
             static_cast<int16_t>(ImageArea.left + Quarter(3 * areaWidth) - 1),
             Quarter(3 * ImageArea.bottom));
}

GrabberEntry GreyDriver = nullptr;

// The grey driver as a capture routine that reports its source's faults on its own.
int16_t GrabGreyFrame(uint8_t* frame) {
  const int16_t result = GreyDriver(frame);
  ReportCameraFault();
  return result;
}

// Tab or a click of both buttons switches between the plain and the zoom view; any other key
// ends the live view. A view that its capture routine has stopped takes the key that stopped
// it, Tab included, so that the menu does not get it too.
bool ViewGoesOn() {
  if (GetKey(kPeekKey) != 0) {
    if (GetKey(kTakeKey) != kTabKey || LiveViewStopped) return false;
    LiveViewMode ^= kPlainView ^ kZoomView;
  }
  if (LiveViewStopped) return false;
  if (PollMouse(kCompletedClick) == kBothButtons) LiveViewMode ^= kPlainView ^ kZoomView;
  return true;
}

}  // namespace

int16_t ProbeCamera() {
  if (RgbGrabber == 0) {
    GreyDriver = GreyGrabberEntry();
    CaptureRoutine = GreyDriver != nullptr ? GrabGreyFrame : nullptr;
    if (CaptureRoutine != nullptr) return 1;
  }
  CaptureRoutine = GrabRgbFrame;
  return RgbGrabber != 0 ? 1 : 0;
}

int16_t CameraCommand() {
  // Without a probe ("/NC", an unknown switch) only the network client sets the routine; a
  // client that did not start leaves none to call.
  if (CaptureRoutine == nullptr || (RgbGrabber == 0 && CaptureRoutine == GrabRgbFrame)) {
    MessageBox("Драйвер не установлен"_cp);
    return 0;
  }
  const Rect saved = LevelBox();
  void* under = SaveScreenRect(saved);
  int16_t result = 0;
  LiveViewStopped = false;
  for (uint16_t frames = 0; ViewGoesOn();) {
    result = CaptureRoutine(ImageFrame);
    const Rect box = LevelBox();
    ++frames;
    if ((frames & static_cast<uint16_t>(LiveViewMode)) == 0) {
      ShowLevel(box);
      ShowImageLive(WorkWindow.left, WorkWindow.top, WorkWindow.right, WorkWindow.bottom);
    }
    if (LiveViewMode != kPlainView) ShowZoomInset();
    if (CameraLive == 0) break;
  }
  RestoreScreenRect(saved, under);
  return result;
}

int16_t FramePeakLevel() {
  constexpr int kFirst = 1, kStep = 8, kLast = 505;
  uint16_t count[256] = {};
  for (int y = kFirst; y <= kLast; y += kStep)
    for (int x = kFirst; x <= kLast; x += kStep) ++count[ImageFrame[kFrameSize * y + x]];
  for (int q = 0; q <= 253; ++q)
    count[q] = static_cast<uint16_t>(count[q] + count[q + 1] + count[q + 2]);
  int best = 0;
  for (int q = 1; q <= 253; ++q)
    if (count[q] > count[best]) best = q;
  return static_cast<int16_t>(best + 1);
}

}  // namespace zu
