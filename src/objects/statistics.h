// Feature statistics over the ObjectBuffer: mean, deviation and the distribution chart.
#pragma once

#include <cstdint>

#include "ui/menu.h"

namespace zu {

extern float HistogramBins[128];
extern MenuItem FeatureList[10];

void FeatureStatistics();
int16_t ChooseFeature(MenuItem* list);
void PlotDistribution(int16_t left, int16_t top, int16_t right, int16_t bottom, const float* bins,
                      float lo, float hi, int16_t nb);

}  // namespace zu
