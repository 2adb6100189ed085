// The sampled histogram of the WorkWindow and its drawing in the info panel.
#pragma once

#include <cstdint>

namespace zu {

extern uint16_t WindowHistogram[256];

uint16_t ComputeWindowHistogram(uint16_t* counters);  // returns the largest counter
void DrawHistogram(const uint16_t* counters, uint16_t largest);
int16_t HistogramX(int16_t level);  // x position of a grey level in the info panel

}  // namespace zu
