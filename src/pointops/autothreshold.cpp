// The automatic binarization threshold: the background peak of the smoothed histogram and its
// half-width on the side away from the objects, offset by ThrOfs half-widths.
#include "pointops/autothreshold.h"

#include <cmath>

#include "services/settings.h"

namespace zu {

int16_t AutoThreshold(uint16_t* counts, int16_t& peak, int16_t& halfWidth) {
  // Each step reads only entries not yet smoothed; the divisor is 2 and the last two stay.
  for (int level = 0; level <= 253; ++level)
    counts[level] = static_cast<uint16_t>(
        (uint32_t(counts[level]) + counts[level + 1] + counts[level + 2]) >> 1);

  int best = 0;
  for (int level = 1; level <= 253; ++level)
    if (counts[level] > counts[best]) best = level;
  peak = static_cast<int16_t>(best + 1);
  const uint16_t half = counts[best] >> 1;

  // The peak's own count is at least half, so both walks stop at the peak at the latest.
  int edge;
  double proposal;
  if (BgrLvl != 0) {
    for (edge = 254; counts[edge] < half; --edge) {}
    halfWidth = static_cast<int16_t>(edge - peak);
    proposal = peak - double(halfWidth) * ThrOfs;
  } else {
    for (edge = 0; counts[edge] < half; ++edge) {}
    halfWidth = static_cast<int16_t>(peak - edge);
    proposal = peak + double(halfWidth) * ThrOfs;
  }
  if (halfWidth < 1) halfWidth = 1;
  // Clamped before the conversion, so that a huge offset from the parameter file cannot
  // overflow it; truncation toward zero and the clamp give the same result for every value.
  return static_cast<int16_t>(std::trunc(std::fmin(std::fmax(proposal, 1.0), 254.0)));
}

}  // namespace zu
