// The mouse driver's state: presence, buttons, and the motion counters cleared by each read.
#include "platform/mouse.h"

#include "platform/backend.h"

namespace zu {

namespace {

struct MouseDriver {
  bool present = false;
  int buttons = 0;
  int unseenPresses = 0;  // pressed since the last read
  long dx = 0, dy = 0;  // mickeys since the last motion read
  int buttonReads = 0;
  int motionReads = 0;
};

MouseDriver mouse;

int16_t Saturate(long value) {
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value < INT16_MIN ? INT16_MIN : value);
}

}  // namespace

int MouseDriverReset() {
  mouse.dx = mouse.dy = 0;
  return mouse.present ? -1 : 0;  // the driver answers 0xFFFF when installed
}

int MouseDriverButtons() {
  PollPoint();
  ++mouse.buttonReads;
  const int seen = mouse.buttons | mouse.unseenPresses;
  mouse.unseenPresses = 0;
  return mouse.present ? seen : 0;
}

void MouseDriverMotion(int16_t& dx, int16_t& dy) {
  PollPoint();
  ++mouse.motionReads;
  dx = mouse.present ? Saturate(mouse.dx) : 0;
  dy = mouse.present ? Saturate(mouse.dy) : 0;
  mouse.dx = mouse.dy = 0;
}

void SetMousePresent(bool present) { mouse.present = present; }

void AddMouseMotion(int dx, int dy) {
  mouse.dx += dx;
  mouse.dy += dy;
}

void SetMouseButtons(int bits) {
  mouse.buttons = bits & 7;
  mouse.unseenPresses = 0;
}

void SetMouseButtonsKeepingPresses(int bits) {
  mouse.unseenPresses |= bits & 7 & ~mouse.buttons;
  mouse.buttons = bits & 7;
}

int MouseButtonsReadCount() { return mouse.buttonReads; }

int MouseMotionReadCount() { return mouse.motionReads; }

}  // namespace zu
