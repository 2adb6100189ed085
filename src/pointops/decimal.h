// Typed numbers: the first decimal integer of a dialog's text, as "%d" reads it.
#pragma once

#include <cstdint>

namespace zu {

// A text buffer for InputText: its copy of the text holds at most 81 characters.
inline constexpr int kTypedTextSize = 82;

// False when the text holds no number; `value` is then untouched.
bool ReadDecimal(const char* text, long& value);
// Stores the number when there is one that a signed 16-bit variable can hold; otherwise the
// variable keeps its value.
void ReadInt16(const char* text, int16_t& variable);

}  // namespace zu
