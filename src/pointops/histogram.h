// The sampled histogram of the WorkWindow, its drawing in the info panel, and the panel's
// frame and strip shared by the commands that show a histogram.
#pragma once

#include <cstdint>

namespace zu {

extern uint16_t WindowHistogram[256];

uint16_t ComputeWindowHistogram(uint16_t* counters);  // returns the largest counter
void DrawHistogram(const uint16_t* counters, uint16_t largest);
int16_t HistogramX(int16_t level);  // x position of a grey level in the info panel

void ClearInfoPanel();  // black, framed in the highlight colour
void DrawInfoStrip();   // the raised strip above the panel, over the status panel
void CloseInfoPanel();  // justification reset, status panel redrawn in full, panel black

}  // namespace zu
