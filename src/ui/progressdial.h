// The clock-face progress dial.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace zu {

extern Rect DialRect;         // left = -1 until first placed
extern int16_t DialStep;      // 0 … 128

void ProgressDial(int32_t done, int32_t total);  // 0 opens, total closes, between advances

}  // namespace zu
