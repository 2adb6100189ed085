// Placeholder until this module is built: defaults only.
#include "ui/menu.h"
namespace zu {
int16_t Menu(int16_t, int16_t, int16_t, int16_t, MenuItem*, int16_t, int16_t) { return -1; }
}  // namespace zu
