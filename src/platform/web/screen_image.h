// The visible screen as the canvas takes it: 640 × 480 RGBA pixels through the current palette.
#pragma once

#include <cstdint>

namespace zu::web {

// Converts the screen into `rgba` (640 · 480 · 4 bytes), 6-bit levels rounded to 8 bits as
// the window and the screenshots do.
void ConvertScreen(uint8_t* rgba);

}  // namespace zu::web
