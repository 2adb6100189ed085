// The headless clock's pacing: virtual time held back to real time while IPX sockets are open.
#include "platform/headless/pacing.h"

#include <algorithm>
#include <chrono>

#include "platform/ipx.h"

namespace zu::headless {

namespace {

using RealClock = std::chrono::steady_clock;

// Virtual and real time at the moment the first socket was seen open: the virtual clock ran
// freely before, so the two are matched afresh each time sockets open.
struct Anchor {
  bool set = false;
  RealClock::time_point real;
  uint32_t virtualMs = 0;
};

Anchor anchor;

// Whether the clock is held to real time now, anchoring it at `now` when sockets have just
// opened.
bool Paced(uint32_t now) {
  if (!IpxSocketsOpen()) {
    anchor.set = false;
    return false;
  }
  if (!anchor.set) anchor = {true, RealClock::now(), now};
  return true;
}

RealClock::time_point RealTimeOf(uint32_t ms) {
  return anchor.real + std::chrono::milliseconds(ms - anchor.virtualMs);
}

// Microseconds of real time left until the virtual time `ms`.
long RealUsUntil(uint32_t ms) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(RealTimeOf(ms) - RealClock::now()).count());
}

uint32_t RealMs() {
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(RealClock::now() - anchor.real);
  return anchor.virtualMs + static_cast<uint32_t>(elapsed.count());
}

}  // namespace

uint32_t PacedStep(uint32_t now) {
  uint32_t next = now + 1;
  if (!Paced(now)) return next;
  long left = RealUsUntil(next);
  if (left > 0 && IpxDeliverWithin(left)) return std::clamp(RealMs(), now, next);
  return next;
}

uint32_t PacedAdvance(uint32_t now, uint32_t to) {
  if (Paced(now)) IpxDeliverUntil(RealTimeOf(to));
  return to;
}

}  // namespace zu::headless
