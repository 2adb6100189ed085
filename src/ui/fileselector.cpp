// Placeholder until this module is built: defaults only.
#include "ui/fileselector.h"
namespace zu {
int16_t FileSelector(const char*, char*, int) { return -1; }
}  // namespace zu
