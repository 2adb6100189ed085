// Object features from the moment sums and the outline, and their world and buffer forms.
#pragma once

#include <cstdint>

namespace zu {

// Moment sums over the counted pixels of one object. 64 bits: 32-bit sums wrap for large
// objects (Σx² passes 2³² after about 16,000 pixels near column 511).
struct MomentSums {
  uint64_t n, sx, sxx, sy, syy, sxy;
};

// Perimeter weight of the step (dx, dy) between successive outline points, dx and dy from −3
// to 3, at 8 · (dy + 3) + (dx + 3); the eighth entry of each row is never read.
extern float StepWeights[56];
// Writes the knight-step weights (√3); done once, when the objects command takes its tables.
void SetStepWeights();

// The seven LastImageTable values (x, y upward, area, perimeter, direction in radians, small
// and large axis) of an object with these sums and these outline points (x, y pairs, the seed
// first, pointCount ≥ 1 of them).
void MeasureObject(const MomentSums& sums, const int16_t* points, int32_t pointCount,
                   float row[7]);

// Pixel centroid (x, y upward) to world coordinates with Scale, Direct, ShiftX and ShiftY.
void WorldPosition(float x, float y, float& wx, float& wy);
float ShapeFactor(float perimeter, float area);

// The nine features in the order of their names.
enum Feature : int16_t {
  kXCentr, kYCentr, kArea, kPerimtr, kRadius, kKForm, kDirect, kMinAxis, kMaxAxis,
  kFeatureCount
};
extern const char* const FeatureNames[kFeatureCount];

// What the object view shows for row k of the LastImageTable, in Feature order (direction in
// degrees relative to Direct, not wrapped).
void ViewFeatures(int16_t k, float values[kFeatureCount]);

// What the limits test for row k, indexed like LimitMin and LimitMax (Xcentr 0, Ycentr 1,
// Area 2, Perim 3, Angle 4, Small 5, Large 6, KForm 7, LdivS 8). The angle is θ − Direct
// brought into [0, π], in radians.
void LimitFeatures(int16_t k, float values[9]);

// The ObjectBuffer row made from row k of the LastImageTable.
void BufferRow(int16_t k, float row[7]);
// The radius of a buffer row from its area; its KForm is ShapeFactor of its perimeter and area.
float BufferRadius(float area);

}  // namespace zu
