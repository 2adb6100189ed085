// Placeholder until this module is built: defaults only.
#include "objects/statistics.h"
namespace zu {
float HistogramBins[128];
MenuItem FeatureList[10] = {{nullptr, 0}};
void FeatureStatistics() {}
int16_t ChooseFeature(MenuItem*) { return -1; }
void PlotDistribution(int16_t, int16_t, int16_t, int16_t, const float*, float, float, int16_t) {}
}  // namespace zu
