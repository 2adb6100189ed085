// Placeholder until this module is built: defaults only.
#include "pointops/transform.h"
namespace zu {
int16_t TransformChoice = 0;
void TransformCommand() {}
void Quantize(int16_t) {}
void Sample(int16_t, int16_t) {}
}  // namespace zu
