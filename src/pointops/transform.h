// The transformation command: which of spatial sampling and grey-level quantization, and its level.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t TransformChoice;

void TransformCommand();

}  // namespace zu
