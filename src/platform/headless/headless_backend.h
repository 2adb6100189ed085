// The headless backend: the screen stays in memory, the clock is virtual, input comes from
// script events, and the end of the input ends the run (or fails the test).
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/script.h"

namespace zu::headless {

// Makes the headless backend the current one, with a mouse present.
void Install();

// Events are delivered one at a time, each at the first poll point after the previous one was
// taken: a key once the keyboard queue is empty again, a button change once the buttons were
// read, motion once it was read, a wait once its time has passed. A shot is written once the
// program has polled idle after the previous event.
void QueueScript(Script script);
bool EventsPending();             // queued events not yet taken
std::string NextEventWhere();     // where the first of them comes from ("" when none)

// Input has run out when the program blocks in getch, or has polled for `ms` of virtual time
// since the last event was taken (10 000 by default).
void SetIdleMs(uint32_t ms);
uint32_t VirtualMs();

// What happens when input has run out, and when an event cannot be carried out (a shot that
// cannot be written). Neither handler returns: it ends the process or throws. Without them the
// run exits with status 3 and 2.
void SetInputExhaustedHandler(void (*handler)());
// The exit status of a run whose input has run out.
inline constexpr int kInputExhaustedStatus = 3;
void SetEventErrorHandler(void (*handler)(const std::string& message));

}  // namespace zu::headless
