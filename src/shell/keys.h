// GetKey with its hot keys and keyboard macros, and PollMouse with the running motion sums.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t MousePresent;
extern int16_t MouseDX, MouseDY;
extern int16_t PendingKey;
extern int16_t ExtendedPending;
extern uint8_t MacroBuffer[2002];
extern int16_t MacroPos;
extern int16_t MacroLength;

int16_t GetKey(int16_t mode);     // mode > 0 peek, 0 get
uint16_t PollMouse(int16_t mode); // mode 0: a completed click; otherwise the current buttons
void ResetMouse();

}  // namespace zu
