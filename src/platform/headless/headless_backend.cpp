// The headless backend: the virtual clock, the script events delivered at poll points, the
// end of a run whose input is used up.
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/headless/pacing.h"
#include "platform/headless/screenshot.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace zu::headless {

namespace {

// Checks of an empty keyboard after the previous event before a shot is taken: one pass of a
// waiting loop for the program to finish reacting, one to redraw, one to spare.
constexpr unsigned kIdleChecksBeforeShot = 3;
// How long a key the program peeked and kept may hold back the next one. A program that keeps
// a key and then reads the console directly must not stall the script.
constexpr uint32_t kHeldKeyPatienceMs = 100;

void ExitOnExhaustedInput() { std::exit(kInputExhaustedStatus); }

void ExitOnEventError(const std::string& message) {
  std::fprintf(stderr, "zu: %s\n", message.c_str());
  std::exit(2);
}

struct Input {
  ScriptQueue queued;
  ScriptEvent delivered;           // the front event, once delivered
  bool inFlight = false;           // the front event was delivered and not yet taken
  int readsAtDelivery = 0;         // button or motion reads when it was delivered
  uint32_t waitEnds = 0;
  uint32_t keyQueueEmptiedMs = 0;  // when the delivered key left the console queue
  bool keyQueueEmptied = false;
  uint32_t lastTakenMs = 0;
  uint32_t stalledPolls = 0;       // poll points since the program last took an event
  unsigned idleChecksAtTaken = 0;
  int buttons = 0;
  uint32_t idleMs = 10000;
  void (*exhausted)() = ExitOnExhaustedInput;
  void (*eventError)(const std::string&) = ExitOnEventError;
};

Input input;
uint32_t clockMs = 0;

void Deliver(const ScriptEvent& event) {
  using Kind = ScriptEvent::Kind;
  input.delivered = event;
  switch (event.kind) {
    case Kind::Key:
      for (char c : event.bytes) PushKeyByte(static_cast<uint8_t>(c));
      input.keyQueueEmptied = false;
      break;
    case Kind::Motion:
      AddMouseMotion(event.dx, event.dy);
      input.readsAtDelivery = MouseMotionReadCount();
      break;
    case Kind::Press:
    case Kind::Release:
      input.buttons = event.kind == Kind::Press ? input.buttons | event.buttons
                                                : input.buttons & ~event.buttons;
      SetMouseButtons(input.buttons);
      input.readsAtDelivery = MouseButtonsReadCount();
      break;
    case Kind::Wait:
      input.waitEnds = clockMs + event.ms;
      break;
    case Kind::Shot:
      break;
  }
  input.inFlight = true;
}

// A key is taken once it left the console queue and the program no longer keeps it back (or
// has kept it back long enough, or blocks for the next one): keys typed ahead of a key the
// program peeked would replace it, which no typist at a human pace ever makes happen.
bool KeyTaken(bool waiting) {
  if (!KeyQueueEmpty()) return false;
  if (!input.keyQueueEmptied) {
    input.keyQueueEmptied = true;
    input.keyQueueEmptiedMs = clockMs;
  }
  return waiting || !ProgramHoldsKey() || clockMs - input.keyQueueEmptiedMs >= kHeldKeyPatienceMs;
}

// Whether the program has taken the delivered event. A program blocked in getch cannot read
// the mouse and lets no time pass but by waiting, so then mouse events count as taken and a
// wait runs out at once.
bool Taken(const ScriptEvent& event, bool waiting) {
  using Kind = ScriptEvent::Kind;
  switch (event.kind) {
    case Kind::Key:
      return KeyTaken(waiting);
    case Kind::Motion:
      return waiting || MouseMotionReadCount() != input.readsAtDelivery;
    case Kind::Press:
    case Kind::Release:
      return waiting || MouseButtonsReadCount() != input.readsAtDelivery;
    case Kind::Wait:
      if (waiting && clockMs < input.waitEnds) clockMs = PacedAdvance(clockMs, input.waitEnds);
      return clockMs >= input.waitEnds;
    case Kind::Shot:
      return true;
  }
  return true;
}

void MarkTaken() {
  PopFront(input.queued);
  input.inFlight = false;
  input.lastTakenMs = clockMs;
  input.stalledPolls = 0;
  input.idleChecksAtTaken = KeyboardIdleChecks();
}

// A program can poll for ever without taking what the script offers: it waits for a button to
// be released while the script holds it and has a key to send next. Input it never takes is
// input run out, once idleMs of poll points (1 ms each) passed without progress, and never
// before a held key would have been taken. A running wait is progress.
bool Stalled() {
  const bool waitRuns = input.inFlight && input.delivered.kind == ScriptEvent::Kind::Wait;
  if (Empty(input.queued) || waitRuns) {
    input.stalledPolls = 0;
    return false;
  }
  return ++input.stalledPolls >= std::max(input.idleMs, kHeldKeyPatienceMs);
}

void TakeShot(const ScriptEvent& shot) {
  std::string error;
  if (!WriteScreenPng(shot.file, error)) {
    const std::string where = FrontWhere(input.queued);
    input.eventError((where.empty() ? "" : where + ": ") + error);
    std::exit(2);  // a handler that returns must not let the run go on
  }
}

void ReportExhausted() {
  input.exhausted();
  std::exit(kInputExhaustedStatus);
}

// The input side of a poll point. A delay is not a wait for input: it takes and delivers
// events but does not end the input (the next poll that looks for input does).
void Pump(bool waiting, bool mayEnd = true) {
  if (input.inFlight && Taken(input.delivered, waiting)) MarkTaken();
  if (mayEnd && Stalled()) ReportExhausted();
  if (input.inFlight) return;
  if (Empty(input.queued)) {
    if (mayEnd && (waiting || clockMs - input.lastTakenMs >= input.idleMs)) ReportExhausted();
    return;
  }
  const ScriptEvent next = Front(input.queued);
  if (next.kind != ScriptEvent::Kind::Shot) {
    Deliver(next);
    return;
  }
  if (waiting || KeyboardIdleChecks() - input.idleChecksAtTaken >= kIdleChecksBeforeShot) {
    TakeShot(next);
    MarkTaken();
  }
}

struct HeadlessBackend final : Backend {
  bool OpenMode(std::string&) override { return true; }
  void CloseMode() override {}
  void Poll(bool waiting) override {
    clockMs = PacedStep(clockMs);
    Pump(waiting);
  }
  uint32_t NowMs() override { return clockMs; }
  uint32_t NowSeconds() override { return clockMs / 1000; }
  void Delay(unsigned ms) override {
    clockMs = PacedAdvance(clockMs, clockMs + ms);
    Pump(false, false);
  }
  void Tone(unsigned) override {}
};

}  // namespace

void Install() {
  static HeadlessBackend backend;
  SetBackend(&backend);
  SetMousePresent(true);
}

void QueueScript(Script script) {
  // Idle time counts from the moment there is input to wait for.
  if (Empty(input.queued)) input.lastTakenMs = clockMs;
  Append(input.queued, std::move(script));
}

bool EventsPending() {
  if (Empty(input.queued)) return false;
  // The event in flight may have been taken since the last poll point noticed.
  return !(input.inFlight && Taken(input.delivered, false)) || MoreAfterFront(input.queued);
}

std::string NextEventWhere() { return Empty(input.queued) ? "" : FrontWhere(input.queued); }

void SetIdleMs(uint32_t ms) { input.idleMs = ms; }

uint32_t VirtualMs() { return clockMs; }

void SetInputExhaustedHandler(void (*handler)()) { input.exhausted = handler; }

void SetEventErrorHandler(void (*handler)(const std::string& message)) {
  input.eventError = handler;
}

}  // namespace zu::headless
