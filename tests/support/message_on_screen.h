// Whether the message box shows a text right now (in either phase of its blinking).
#pragma once

#include <string>

#include "zu_test.h"

namespace zu::test {

inline bool MessageShown(const std::string& text) {
  // Centred in MessageRect (220,239)-(419,278), on row 254; one cell per UTF-8 character.
  int length = 0;
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  const int x = (220 + 419 - 8 * length) / 2;
  return TextAt(x, 254, length, 15) == text || TextAt(x, 254, length, 0) == text;
}

}  // namespace zu::test
