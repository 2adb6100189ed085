// Placeholder until this module is built: defaults only.
#include "pointops/histogram.h"
namespace zu {
uint16_t WindowHistogram[256];
uint16_t ComputeWindowHistogram(uint16_t*) { return 0; }
void DrawHistogram(const uint16_t*, uint16_t) {}
int16_t HistogramX(int16_t) { return 0; }
}  // namespace zu
