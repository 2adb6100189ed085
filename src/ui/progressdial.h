// The clock-face progress dial.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace zu {

extern Rect DialRect;         // left = -1 until first placed
extern int16_t DialStep;      // 0 … 128

void ProgressDial(int32_t done, int32_t total);  // 0 opens, total closes, between advances
Rect SetDialRect(const Rect& r);                 // returns the previous rectangle
// The 64 × 64 square centred on the info panel, where the camera routines place the dial.
Rect DialSquareInInfoPanel();

}  // namespace zu
