// The backend in use, the poll point that hands control to it, and leaving on its request.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ipx.h"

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

// The IPX driver's event routines run here, between two instructions of the program, as they
// ran at interrupt time on the old machine, but never alongside it. A backend that waits
// delivers as it waits; a second delivery right after it would cost a system call to find what
// arrived in between, which the next poll point finds as well.
void PollPoint(bool waiting) {
  const uint64_t deliveries = IpxDeliveries();
  CurrentBackend().Poll(waiting);
  if (IpxDeliveries() == deliveries) IpxPoll();
}

// The service names the role each time it starts; the window system hears of changes only.
void NameStation(const char* role) {
  static std::string shown = "zu";
  const std::string title = role == nullptr ? "zu" : std::string("zu: ") + role;
  if (title == shown) return;
  shown = title;
  CurrentBackend().Title(title.c_str());
}

void SetLeaveHandler(void (*handler)()) { leaveHandler = handler; }

void RequestLeave() {
  if (leaveHandler != nullptr) leaveHandler();
  std::exit(0);
}

}  // namespace zu
