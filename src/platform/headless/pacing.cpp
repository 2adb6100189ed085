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

// A program idle at its menu reaches a poll point a virtual millisecond at a time. Waiting for
// real time a millisecond at a time would wake it a thousand times a second; once nothing has
// completed at this many poll points in a row it waits a longer slice at once, which a
// datagram still ends at once. A program busy with the network (a block just received, its
// next request to send) keeps its waits as short as its poll points.
constexpr uint32_t kQuietStepsBeforeSlice = 20;
constexpr uint32_t kPacingSliceMs = 10;

struct Quiet {
  uint64_t completions = 0;
  uint32_t steps = 0;
};

Quiet quiet;

// Whether the program has been idle on the network long enough to wait a slice at once.
bool LongIdle() {
  const uint64_t completions = IpxCompletions();
  quiet.steps = completions == quiet.completions ? quiet.steps + 1 : 0;
  quiet.completions = completions;
  return quiet.steps >= kQuietStepsBeforeSlice;
}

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
  // A slice waited at once is caught up with by the poll points that follow, without waiting.
  const uint32_t until = LongIdle() ? now + kPacingSliceMs : next;
  if (RealUsUntil(next) > 0 && IpxDeliverWithin(RealUsUntil(until)))
    return std::clamp(RealMs(), now, next);
  return next;
}

uint32_t PacedAdvance(uint32_t now, uint32_t to) {
  if (Paced(now)) IpxDeliverUntil(RealTimeOf(to));
  return to;
}

}  // namespace zu::headless
