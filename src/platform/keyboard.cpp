// The console's key queue and the counts that pace scripted input.
#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"

namespace zu {

// Key bytes join at the back through PushKeyByte and leave from the front one per getch, so an
// extended key takes two calls; getch blocks until a poll brings a byte.
static std::deque<uint8_t> keyQueue;
static unsigned idleChecks = 0;
static bool programHoldsKey = false;

bool kbhit() {
  PollPoint(false);
  if (!keyQueue.empty()) return true;
  ++idleChecks;
  return false;
}

int getch() {
  if (keyQueue.empty()) {
    do {
      // Counted before the poll, so whatever PollPoint runs already sees this wait; three empty
      // rounds add three.
      ++idleChecks;
      PollPoint(true);
    } while (keyQueue.empty());
  } else {
    PollPoint(false);
  }
  uint8_t byte = keyQueue.front();
  keyQueue.pop_front();
  return byte;
}

void PushKeyByte(uint8_t byte) { keyQueue.push_back(byte); }

bool KeyQueueEmpty() { return keyQueue.empty(); }

unsigned KeyboardIdleChecks() { return idleChecks; }

void SetProgramHoldsKey(bool holds) { programHoldsKey = holds; }

bool ProgramHoldsKey() { return programHoldsKey; }

}  // namespace zu
