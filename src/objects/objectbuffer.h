// The ObjectBuffer rows of the last image, the object status panel, the reset for a new image
// and the deletion command.
#pragma once

#include <cstdint>

namespace zu {

void UpdateObjectBuffer();
void ResetObjectBuffer();
void DeleteObjects();

// The grey level that marks an object of this state in the frame.
uint8_t StateGreyLevel(uint8_t state);

}  // namespace zu
