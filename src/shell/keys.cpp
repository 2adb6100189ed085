// Placeholder until this module is built: defaults only.
#include "shell/keys.h"
namespace zu {
int16_t MousePresent = 0;
int16_t MouseDX = 0, MouseDY = 0;
int16_t PendingKey = 0;
int16_t ExtendedPending = 0;
uint8_t MacroBuffer[2002];
int16_t MacroPos = 0;
int16_t MacroLength = 0;
int16_t GetKey(int16_t) { return 27; }
uint16_t PollMouse(int16_t) { return 0; }
void ResetMouse() {}
}  // namespace zu
