// The objects command: the scan of the WorkWindow for objects, each traced, filled and measured.
#pragma once

#include <cstdint>

namespace zu {

int16_t ObjectsCommand();  // 1 when the working window was searched, 0 when it ended early

// The pieces of the command's search, in its order (they need the tables, ContourPoints and
// a fill stack).
inline constexpr uint32_t kLeastFreeForObjects = 100;
void PaintWindowBorder();  // the WorkWindow's edge rows and columns get BgrLvl
// Traces and fills the objects that start on row y; 1 when the LastImageTable is full.
int16_t ScanRow(int16_t y, uint8_t* stack, uint16_t capacity);

}  // namespace zu
