// The RGB grabber as a capture routine: a colour picture fetched line by line, turned into grey
// levels, with the progress dial in the info panel. A key stops the transfer part-way.
#include <cstring>

#include "platform/cp866.h"
#include "platform/grabber.h"
#include "platform/keyboard.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "sources/camera.h"
#include "sources/camerafaults.h"
#include "ui/progressdial.h"

namespace zu {

namespace {

constexpr int kPixelBytes = 3;  // blue, green, red
constexpr int32_t kDialTotal = 1024;

// Told once: the live view calls the routine for every frame, and a message for each would
// swallow the very key that ends the view.
bool absenceTold = false;


void RequestLine(uint8_t* buffer, int16_t line) {
  const int16_t request[4] = {0, line, kFrameSize, 1};  // x, y, width, height
  std::memcpy(buffer, request, sizeof request);
}

}  // namespace

int16_t GrabRgbFrame(uint8_t* frame) {
  if (!RgbGrabberPresent()) {
    if (!absenceTold) MessageBox("RGB-грабер не найден"_cp);
    absenceTold = true;
    return 0;
  }
  if (!RgbGrabberStart()) {
    ReportCameraFault();
    return 0;
  }
  const Rect previous = SetDialRect(DialSquareInInfoPanel());
  ProgressDial(0, kDialTotal);
  uint8_t buffer[kRgbLineBytes];
  uint8_t* out = frame;
  // The grabber counts lines from the bottom: the top row of the frame is line 511.
  for (int16_t line = kFrameSize - 1; line >= 0; --line) {
    RequestLine(buffer, line);
    RgbGrabberLine(buffer);
    for (int x = 0; x < kFrameSize; ++x) {
      const uint8_t* bgr = buffer + kPixelBytes * x;
      *out++ = RgbGrey(bgr[2], bgr[1], bgr[0]);
    }
    ProgressDial(2 * (kFrameSize - line), kDialTotal);
    if (kbhit()) break;
  }
  RgbGrabberEnd();
  ProgressDial(kDialTotal, kDialTotal);
  SetDialRect(previous);
  return 0;
}

uint8_t RgbGrey(uint8_t red, uint8_t green, uint8_t blue) {
  const int32_t grey = (306 * red + 601 * green + 117 * blue + 512) >> 10;
  return static_cast<uint8_t>(grey > 255 ? 255 : grey);
}

}  // namespace zu
