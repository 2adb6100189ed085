// Placeholder until this module is built: defaults only.
#include "pointops/filters.h"
namespace zu {
int16_t FilterChoice = 0, MaskChoice = 0;
uint16_t SuppressThreshold = 10;
int16_t FilterCommand() { return 0; }
uint8_t FrameMean() { return 0; }
void BuildMap64(int8_t*, uint8_t) {}
void BuildMap128(int8_t*, uint8_t) {}
void SubtractMap(const int8_t*) {}
void SuppressWindow(uint16_t) {}
}  // namespace zu
