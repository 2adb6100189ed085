// The transformation command: spatial sampling and grey-level quantization of the frame.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t TransformChoice;

void TransformCommand();
void Quantize(int16_t levels);
void Sample(int16_t grid, int16_t typed);

}  // namespace zu
