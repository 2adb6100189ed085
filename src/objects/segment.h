// The objects command: scan, outline tracing, depth-first fills with the swap file "zu.swp".
#pragma once

#include <cstdint>

namespace zu {

int16_t ObjectsCommand();
int16_t TraceContour(int16_t x, int16_t y, int16_t k);
int16_t FillObject(uint8_t* stack, uint16_t capacity);
void RecolourObject(int16_t x, int16_t y, uint8_t value);
int16_t PushStackBlock(uint8_t* stack, uint16_t capacity);
int16_t PopStackBlock(uint8_t* stack, uint16_t capacity);

}  // namespace zu
