// Object features from the moment sums and the outline, in pixel and world units.
#pragma once

#include <cstdint>

namespace zu {

struct MomentSums {
  uint64_t n, sx, sxx, sy, syy, sxy;
};

extern float StepWeights[16];  // perimeter weights of outline steps, knight steps included
void SetStepWeights();
// Fills row k of the LastImageTable from the sums and the outline in ContourPoints.
void MeasureObject(int16_t k, const MomentSums& sums);
// Pixel centroid (x, y upward) to world coordinates with Scale, Direct, ShiftX, ShiftY.
void WorldPosition(float x, float y, float& wx, float& wy);
float ShapeFactor(float perimeter, float area);

}  // namespace zu
