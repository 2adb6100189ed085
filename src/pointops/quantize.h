// Grey-level quantization of the whole frame through one lookup table.
#pragma once

#include <cstdint>

namespace zu {

void Quantize(int16_t levels);

}  // namespace zu
