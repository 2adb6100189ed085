// The depth-first fills of an object: measured as it is filled, or recoloured.
#pragma once

#include <cstdint>

namespace zu {

// Fills the object whose seed is the first point of ContourPoints with 255 and records it as
// row FoundCount; 1 when the LastImageTable is full afterwards.
int16_t FillObject(uint8_t* stack, uint16_t capacity);
// Sets every pixel of the object that contains (x, y) to value.
void RecolourObject(int16_t x, int16_t y, uint8_t value);

// Takes all free far-heap memory up to 65551 bytes; the stack starts at the first 16-byte
// boundary of the block and holds 16 bytes less than was taken. False when less than
// leastFree bytes are free or the block cannot be had.
[[nodiscard]] bool TakeFillStack(uint32_t leastFree, void*& block, uint8_t*& stack,
                                 uint16_t& capacity);

}  // namespace zu
