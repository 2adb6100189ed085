// Limits, the ObjectBuffer update and reset, the object view, restrictions and deletion.
#pragma once

#include <cstdint>

namespace zu {

void ApplyLimits();
void UpdateObjectBuffer();
void ResetObjectBuffer();
void RestrictObjects();
void DeleteObjects();
int16_t ViewObjects();  // 0 nothing to view or no memory, else 1
int16_t NearestObject(int16_t x, int16_t y, bool atStart);
void DrawCursor(int16_t x, int16_t y);
void DrawOutline(int16_t k);
void ShowFeatures(int16_t k);

// The state of an accepted object of the last image when it is the acceptedSoFar-th one:
// stored (1) while the buffer has a row for it, else accepted without room (2).
uint8_t AcceptedState(int32_t acceptedSoFar);
// The grey level that marks an object of this state in the frame.
uint8_t StateGreyLevel(uint8_t state);

}  // namespace zu
