// Background equalization: local means on a coarse grid, kept as a 128 × 128 correction map of
// 4 × 4 blocks, subtracted from the frame.
#pragma once

#include <cstdint>

namespace zu {

uint8_t FrameMean();
// The correction map for every 4 × 4 block: the local mean over the 64- or 128-pixel mask
// around it, less the frame's mean.
void BuildMap64(int8_t* map, uint8_t globalMean);
void BuildMap128(int8_t* map, uint8_t globalMean);
void SubtractMap(const int8_t* map);

}  // namespace zu
