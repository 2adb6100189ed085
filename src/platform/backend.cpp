// The backend in use, the poll point that hands control to it, and leaving on its request.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace zu {

static Backend* current = nullptr;
static void (*leaveHandler)() = nullptr;

void SetBackend(Backend* backend) { current = backend; }

Backend& CurrentBackend() {
  if (current == nullptr) {
    // A platform call before main or the test fixture chose a backend is a programming error
    // that would otherwise hang in the first wait for input.
    std::fputs("zu: no backend has been chosen\n", stderr);
    std::abort();
  }
  return *current;
}

void PollPoint(bool waiting) { CurrentBackend().Poll(waiting); }

void SetLeaveHandler(void (*handler)()) { leaveHandler = handler; }

void RequestLeave() {
  if (leaveHandler != nullptr) leaveHandler();
  std::exit(0);
}

}  // namespace zu
