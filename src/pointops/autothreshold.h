// The automatic binarization threshold: the background peak of the smoothed histogram and its
// half-width on the side away from the objects, offset by ThrOfs half-widths.
#pragma once

#include <cstdint>

namespace zu {

// The automatic proposal on the histogram's counts (smoothed in place); peak and half-width out.
int16_t AutoThreshold(uint16_t* counts, int16_t& peak, int16_t& halfWidth);

}  // namespace zu
