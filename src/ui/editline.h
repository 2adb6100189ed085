// EditLine: the one-line field editor of the input dialog, the parameter editor and the file
// selector.
#pragma once

#include <cstdint>

namespace zu {

// Returns 13, 27 or the scan code of an extended key the editor does not handle. `text` must
// have room for `longest` characters and the terminator; the editor keeps at most 83.
int16_t EditLine(int16_t x, int16_t y, int16_t* cursorWord, char* text, int16_t longest);

}  // namespace zu
