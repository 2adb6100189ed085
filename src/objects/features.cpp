// Placeholder until this module is built: defaults only.
#include "objects/features.h"
namespace zu {
float StepWeights[16];
void SetStepWeights() {}
void MeasureObject(int16_t, const MomentSums&) {}
void WorldPosition(float x, float y, float& wx, float& wy) { wx = x; wy = y; }
float ShapeFactor(float, float) { return 1; }
}  // namespace zu
