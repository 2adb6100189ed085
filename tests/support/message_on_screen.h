// Whether the message box shows a text right now (in either phase of its blinking).
#pragma once

#include <string>

#include "zu_test.h"

namespace zu::test {

inline bool MessageShown(const std::string& ascii) {
  // Centred in MessageRect (220,239)-(419,278), on row 254.
  const int length = static_cast<int>(ascii.size());
  const int x = (220 + 419 - 8 * length) / 2;
  return TextAt(x, 254, length, 15) == ascii || TextAt(x, 254, length, 0) == ascii;
}

}  // namespace zu::test
