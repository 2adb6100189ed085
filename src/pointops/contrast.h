// The contrast command: a live stretch of the display through GreyLut.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t ContrastLow, ContrastHigh;

void ContrastCommand();
void BuildContrastLut(int16_t low, int16_t high);

}  // namespace zu
