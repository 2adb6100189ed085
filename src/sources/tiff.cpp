// Placeholder until this module is built: defaults only.
#include "sources/tiff.h"
namespace zu {
int16_t ReadTiff(const char*) { return -1; }
int16_t WriteTiff(const char*) { return -1; }
}  // namespace zu
