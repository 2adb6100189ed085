// The impulse-noise command.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t NoiseCount, NoiseAmplitude;

void NoiseCommand();
void AddImpulseNoise();  // one run over the WorkWindow with the current settings

}  // namespace zu
