// Placeholder until this module is built: defaults only.
#include "pointops/contrast.h"
namespace zu {
int16_t ContrastLow = 0, ContrastHigh = 255;
void ContrastCommand() {}
void BuildContrastLut(int16_t, int16_t) {}
}  // namespace zu
