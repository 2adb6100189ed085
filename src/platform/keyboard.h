// The console keyboard: a queue of bytes exactly as the DOS console delivered them
// (a character, or 0 followed by a scan code).
#pragma once

#include <cstdint>

namespace zu {

bool kbhit();  // a poll point
int getch();   // waits (poll point); returns one byte 0 … 255

// Backends feed the queue.
void PushKeyByte(uint8_t byte);
bool KeyQueueEmpty();
// How often kbhit found the queue empty or getch had to wait (for input pacing).
unsigned KeyboardIdleChecks();
// Whether the program has read a key from the console but not yet acted on it (a key peeked and
// kept for the next read). Scripted input waits for such a key to be taken before it types on.
void SetProgramHoldsKey(bool holds);
bool ProgramHoldsKey();

}  // namespace zu
