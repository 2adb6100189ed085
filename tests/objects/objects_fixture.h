// A frame of background 128 with a 64 × 64 working window at its top-left corner, the object
// tables taken and ContourPoints sized for the window full of object pixels (the most a test
// draws there), as the objects command has them while it scans.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/contour.h"
#include "objects/features.h"
#include "objects/fill.h"
#include "objects/objectdata.h"
#include "objects/segment.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "services/workwindow.h"
#include "zu_test.h"

namespace zu::test {

class ObjectsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    BgrLvl = 128;
    WorkWindow = {0, 0, 63, 63};
    ASSERT_TRUE(AllocObjectTables());
    SetStepWeights();
    TablesReady = 1;
    FillFrame(0);
    ASSERT_TRUE(AllocContourPoints());
    FillFrame(128);
    PaintWindowBorder();
  }

  // Object pixels of `level` over the inclusive rectangle.
  static void Block(int left, int top, int right, int bottom, uint8_t level = 0) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) ImageFrame[512 * y + x] = level;
  }

  static uint8_t At(int x, int y) { return ImageFrame[512 * y + x]; }

  // Traces and fills the object at the seed as the scan would, with a stack of this capacity;
  // the result is FillObject's (or -1 when the trace rejected the object).
  static int TraceAndFill(int x, int y, uint16_t capacity = 65535) {
    std::vector<uint8_t> stack(capacity);
    if (!TraceContour(x, y, FoundCount)) return -1;
    return FillObject(stack.data(), capacity);
  }

  // Row k of the LastImageTable.
  static std::vector<float> Row(int k) {
    std::vector<float> row(7);
    for (int c = 0; c < 7; ++c) row[c] = LastImageTable[c][k];
    return row;
  }
};

}  // namespace zu::test
