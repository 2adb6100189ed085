// The impulse-suppressing filter: a pixel that differs from its 3 × 3 mean by the threshold or
// more becomes the mean.
#pragma once

#include <cstdint>

namespace zu {

void SuppressWindow(uint16_t threshold);  // the filter itself, on the WorkWindow

}  // namespace zu
