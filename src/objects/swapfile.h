// The swap file "zu.swp" of one fill: a stack of whole blocks of the fill stack.
#pragma once

#include <cstdint>

namespace zu {

// 0 written, non-zero failed.
[[nodiscard]] int16_t PushStackBlock(uint8_t* stack, uint16_t capacity);
// 1 taken back, 0 none, -1 unreadable or not what was written there.
[[nodiscard]] int16_t PopStackBlock(uint8_t* stack, uint16_t capacity);
void CloseSwapFile();  // closes and deletes "zu.swp" if this fill made one

}  // namespace zu
