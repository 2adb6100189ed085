// The binarization command: threshold cursor over the histogram, live preview, packing.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t BinThreshold;  // 127 at start

int16_t BinarizeCommand();  // 0 accepted, -1 cancelled, 1 no memory
// The automatic proposal on the histogram's counts (smoothed in place); peak and half-width out.
int16_t AutoThreshold(uint16_t* counts, int16_t& peak, int16_t& halfWidth);

}  // namespace zu
