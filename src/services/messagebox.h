// The blinking message box with its speaker sweep: how errors and notices reach the user.
#pragma once

namespace zu {

void MessageBox(const char* text);

}  // namespace zu
