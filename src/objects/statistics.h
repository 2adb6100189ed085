// Feature statistics over the ObjectBuffer: the feature chosen, its mean, deviation and histogram.
#pragma once

#include <cstdint>

#include "ui/menu.h"

namespace zu {

extern float HistogramBins[128];
extern MenuItem FeatureList[10];

void FeatureStatistics();
int16_t ChooseFeature(MenuItem* list);

}  // namespace zu
