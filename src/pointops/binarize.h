// The binarization command: threshold cursor over the histogram, live preview, packing.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t BinThreshold;  // 127 at start

int16_t BinarizeCommand();  // 0 accepted, -1 cancelled, 1 no memory

}  // namespace zu
