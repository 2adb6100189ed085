// The limits test of the last image's objects and the command that edits the limits.
#pragma once

#include <cstdint>

namespace zu {

void ApplyLimits();
void RestrictObjects();

// The state of an accepted object of the last image when it is the acceptedSoFar-th one:
// stored (1) while the buffer has a row for it, else accepted without room (2).
uint8_t AcceptedState(int32_t acceptedSoFar);

}  // namespace zu
