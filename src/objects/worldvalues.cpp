/*
 * Turns one LastImageTable row into world units: lengths take Scale once and the area twice, so at
 * Scale 0.5 an area of 100 becomes 25.
 */
#include "objects/worldvalues.h"

#include "objects/features.h"
#include "objects/objectdata.h"
#include "objects/settings.h"

namespace zu {

WorldValues WorldValuesOf(int16_t k) {
  WorldValues w;
  WorldPosition(LastImageTable[0][k], LastImageTable[1][k], w.x, w.y);
  // In double, each product is rounded to 32 bits only at its cast.
  const double scale = Scale;
  w.area = static_cast<float>(LastImageTable[2][k] * scale * scale);
  w.perimeter = static_cast<float>(LastImageTable[3][k] * scale);
  w.small = static_cast<float>(LastImageTable[5][k] * scale);
  w.large = static_cast<float>(LastImageTable[6][k] * scale);
  return w;
}

}  // namespace zu
