// The world-unit values of one LastImageTable row, as the limits, the buffer and the view use them.
#pragma once

#include <cstdint>

namespace zu {

struct WorldValues {
  float x, y, area, perimeter, small, large;
};

// Row k of the LastImageTable in world units, with the parameters in force now.
WorldValues WorldValuesOf(int16_t k);

}  // namespace zu
