// Object tables filled by hand for the view, limits, buffer and statistics tests: the columns
// are allocated as the objects command allocates them, and each object is a rectangle painted
// into the frame at its state's grey level, so that tracing and recolouring find it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/objectbuffer.h"
#include "objects/objectdata.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "zu_test.h"

namespace zu::test::objview {

struct Row {
  float x, y, area, perimeter, direction, small, large;
};

inline void SetRow(int16_t k, const Row& r) {
  const float values[7] = {r.x, r.y, r.area, r.perimeter, r.direction, r.small, r.large};
  for (int c = 0; c < 7; ++c) LastImageTable[c][k] = values[c];
}

inline void PaintFrameRect(int left, int top, int right, int bottom, uint8_t value) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ImageFrame[512 * y + x] = value;
}

// A width × height rectangle of object pixels whose top-left pixel is its seed; its table row
// holds the centroid and the given features. Returns the object's index.
inline int16_t AddRectObject(int left, int top, int width, int height, uint8_t state,
                             Row features = {}) {
  const int16_t k = FoundCount++;
  PaintFrameRect(left, top, left + width - 1, top + height - 1, StateGreyLevel(state));
  features.x = left + (width - 1) / 2.0f;
  features.y = 511 - (top + (height - 1) / 2.0f);
  if (features.area == 0) features.area = float(width * height);
  SetRow(k, features);
  SeedX[k] = static_cast<int16_t>(left);
  SeedY[k] = static_cast<int16_t>(top);
  BorderCount[k] = 0;
  ObjectState[k] = state;
  return k;
}

inline uint8_t FramePixel(int x, int y) { return ImageFrame[512 * y + x]; }

// Keys as a person types them, a moment apart: keys typed ahead are dropped but the last, as
// on the console. Single characters are typed text; "click left" and "click right" are buttons.
inline void Type(const std::vector<std::string>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) QueueWait(50);
    const std::string& key = keys[i];
    if (key.size() == 1) QueueText(key);
    else if (key.rfind("click ", 0) == 0) QueueClick(key.substr(6));
    else QueueKey(key);
  }
}

// An object given by its table values alone; in the frame it is one pixel of its own, so that
// recolouring it touches nothing else.
inline int16_t AddTableObject(const Row& r, int16_t borderCount = 0) {
  const int16_t k = FoundCount++;
  SetRow(k, r);
  SeedX[k] = static_cast<int16_t>(4 + 3 * (k % 160));
  SeedY[k] = static_cast<int16_t>(4 + 3 * (k / 160));
  ImageFrame[512 * SeedY[k] + SeedX[k]] = 255;
  BorderCount[k] = borderCount;
  ObjectState[k] = kAccepted;
  return k;
}

// The screen with a grey frame of background and the object tables allocated for the default
// ObjNmb and BufNmb (a test may lower BufNmb afterwards).
class ObjectTablesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FillFrame(128);
    ASSERT_TRUE(AllocObjectTables());
    TablesReady = 1;
  }
};

}  // namespace zu::test::objview
