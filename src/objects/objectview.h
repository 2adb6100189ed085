// The object view: a cursor over the last image shows the nearest object, marks reverse
// acceptance, and the ending key decides what stays accepted.
#pragma once

#include <cstdint>

namespace zu {

int16_t ViewObjects();  // 0 nothing to view or no memory, else 1
// The object whose centroid is nearest to frame position (x, y); -1 when a key interrupted the
// search (never at the start of the view).
int16_t NearestObject(int16_t x, int16_t y, bool atStart);

}  // namespace zu
