// Integer division that rounds toward minus infinity, as the centring formulas of the dialogs
// halve (a text wider than its box lands half a cell further left, not rounded toward zero).
#pragma once

#include <cstdint>

namespace zu {

constexpr int32_t FloorDiv(int32_t a, int32_t b) {
  int32_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace zu
