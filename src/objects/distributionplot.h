// The distribution chart: bins as raised bars over a dotted grid, labelled on both axes.
#pragma once

#include <cstdint>

namespace zu {

// The nb bins of the values lo … hi, drawn in the rectangle left, top, right, bottom.
void PlotDistribution(int16_t left, int16_t top, int16_t right, int16_t bottom, const float* bins,
                      float lo, float hi, int16_t nb);

}  // namespace zu
