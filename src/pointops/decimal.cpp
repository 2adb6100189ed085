// The numbers typed into the dialogs of the point operations.
#include "pointops/decimal.h"

#include <cstdlib>

namespace zu {

bool ReadDecimal(const char* text, long& value) {
  // strtol reads what "%d" reads and saturates overlong digits instead of leaving them undefined.
  char* end;
  long number = std::strtol(text, &end, 10);
  if (end == text) return false;
  value = number;
  return true;
}

void ReadInt16(const char* text, int16_t& variable) {
  long value;
  if (ReadDecimal(text, value) && value >= INT16_MIN && value <= INT16_MAX)
    variable = static_cast<int16_t>(value);
}

}  // namespace zu
