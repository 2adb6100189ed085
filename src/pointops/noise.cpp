// Placeholder until this module is built: defaults only.
#include "pointops/noise.h"
namespace zu {
int16_t NoiseCount = 30, NoiseAmplitude = 20;
void NoiseCommand() {}
void AddImpulseNoise() {}
}  // namespace zu
