// EditLine: the one-line field editor of the input dialog, the parameter editor and the file
// selector.
#pragma once

#include <cstdint>

namespace zu {

// Characters the field editor keeps of a text.
inline constexpr int kEditLineCapacity = 83;

// Returns Enter, Esc or the scan code of an extended key the editor does not handle. `text` must
// have room for `longest` characters and the terminator; the editor keeps kEditLineCapacity.
int16_t EditLine(int16_t x, int16_t y, int16_t* cursorWord, char* text, int16_t longest);

}  // namespace zu
