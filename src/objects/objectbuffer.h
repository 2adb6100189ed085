// Limits, the ObjectBuffer update and reset, the object view, restrictions and deletion.
#pragma once

#include <cstdint>

namespace zu {

void ApplyLimits();
void UpdateObjectBuffer();
void ResetObjectBuffer();
void RestrictObjects();
void DeleteObjects();
void ViewObjects();
int16_t NearestObject(int16_t x, int16_t y, bool atStart);
void DrawOutline(int16_t k);
void ShowFeatures(int16_t k);

}  // namespace zu
