// Spatial sampling of the whole frame: one pixel per square block, repeated over the block.
#pragma once

#include <cstdint>

namespace zu {

// Blocks of 512 / grid pixels across, or when grid is 0, of 512 / typed rounded.
void Sample(int16_t grid, int16_t typed);

}  // namespace zu
