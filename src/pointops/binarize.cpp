// Placeholder until this module is built: defaults only.
#include "pointops/binarize.h"
namespace zu {
int16_t BinThreshold = 127;
int16_t BinarizeCommand() { return -1; }
int16_t AutoThreshold(uint16_t*, int16_t&, int16_t&) { return 127; }
}  // namespace zu
