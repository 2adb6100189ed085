// What the object view draws: the cursor cross, an object's outline and the feature panel.
#pragma once

#include <cstdint>

namespace zu {

void DrawCursor(int16_t x, int16_t y);  // at frame position (x, y), in the current pen
void DrawOutline(int16_t k);            // object k, traced again, in the current pen
// The feature values of object k in the info panel; -1 draws the panel with the names.
void ShowFeatures(int16_t k);

}  // namespace zu
