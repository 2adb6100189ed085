// Placeholder until this module is built: defaults only.
#include "objects/segment.h"
namespace zu {
int16_t ObjectsCommand() { return 0; }
int16_t TraceContour(int16_t, int16_t, int16_t) { return 0; }
int16_t FillObject(uint8_t*, uint16_t) { return 0; }
void RecolourObject(int16_t, int16_t, uint8_t) {}
int16_t PushStackBlock(uint8_t*, uint16_t) { return 1; }
int16_t PopStackBlock(uint8_t*, uint16_t) { return 0; }
}  // namespace zu
