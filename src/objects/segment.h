// The objects command: scan, outline tracing, depth-first fills with the swap file "zu.swp".
#pragma once

#include <cstdint>

namespace zu {

int16_t ObjectsCommand();  // 1 when the working window was searched, 0 when it ended early

// Follows the outline of the object at the seed into ContourPoints and ContourPointCount;
// writes SeedX[k], SeedY[k] and, when the object has at least MinObj points, BorderCount[k]
// and returns 1. Points beyond ContourCapacity are not stored.
int16_t TraceContour(int16_t x, int16_t y, int16_t k);
// Fills the object whose seed is the first point of ContourPoints with 255 and records it as
// row FoundCount; 1 when the LastImageTable is full afterwards.
int16_t FillObject(uint8_t* stack, uint16_t capacity);
// Sets every pixel of the object that contains (x, y) to value.
void RecolourObject(int16_t x, int16_t y, uint8_t value);

// The swap file of one fill, a stack of whole blocks of the fill stack.
int16_t PushStackBlock(uint8_t* stack, uint16_t capacity);  // 0 written, non-zero failed
// 1 taken back, 0 none, -1 unreadable or not what was written there.
int16_t PopStackBlock(uint8_t* stack, uint16_t capacity);
void CloseSwapFile();  // closes and deletes "zu.swp" if this fill made one

// The pieces of the command's search, in its order (they need the tables, ContourPoints and
// a fill stack).
inline constexpr uint32_t kLeastFreeForObjects = 100;
// Takes all free far-heap memory up to 65551 bytes; the stack starts at the first 16-byte
// boundary of the block and holds 16 bytes less than was taken. False when less than
// leastFree bytes are free or the block cannot be had.
bool TakeFillStack(uint32_t leastFree, void*& block, uint8_t*& stack, uint16_t& capacity);
void PaintWindowBorder();  // the WorkWindow's edge rows and columns get BgrLvl
// Traces and fills the objects that start on row y; 1 when the LastImageTable is full.
int16_t ScanRow(int16_t y, uint8_t* stack, uint16_t capacity);

}  // namespace zu
