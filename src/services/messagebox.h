// The blinking message box with its speaker sweep: how errors and notices reach the user.
#pragma once

namespace zu {

void MessageBox(const char* text);
// A box about a fault that may mend itself: `mended` is asked every few milliseconds while the
// box blinks, and once it answers true the box closes without a key. True when it closed so,
// false when a key or a click closed it.
bool MessageBoxUntil(const char* text, bool (*mended)());

}  // namespace zu
