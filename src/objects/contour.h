// The outline tracer: the left-hand rule from pixel to pixel of a 4-connected region.
#pragma once

#include <cstdint>

namespace zu {

// Follows the outline of the object at the seed into ContourPoints and ContourPointCount;
// writes SeedX[k], SeedY[k] and, when the object has at least MinObj points, BorderCount[k]
// and returns 1. Points beyond ContourCapacity are not stored.
int16_t TraceContour(int16_t x, int16_t y, int16_t k);

}  // namespace zu
