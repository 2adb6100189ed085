// A headless screen with an ImageFrame and the whole frame as the working window, and helpers
// for painting and reading frame pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/imageframe.h"
#include "shell/workwindow.h"
#include "zu_test.h"

namespace zu::test {

class FrameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (ImageFrame == nullptr) {
      ASSERT_EQ(AllocImageFrame(), 1);
    }
    WorkWindow = {0, 0, 511, 511};
  }
};

inline uint8_t& At(int x, int y) { return ImageFrame[512 * y + x]; }

inline void Paint(const std::function<uint8_t(int x, int y)>& value) {
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) At(x, y) = value(x, y);
}

inline std::vector<uint8_t> Frame() { return {ImageFrame, ImageFrame + kFrameBytes}; }

inline void Restore(const std::vector<uint8_t>& frame) {
  std::copy(frame.begin(), frame.end(), ImageFrame);
}

// Pixels of the inclusive rectangle that differ from `before`.
inline int Changed(const std::vector<uint8_t>& before, int left, int top, int right, int bottom) {
  int changed = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) changed += At(x, y) != before[512 * y + x];
  return changed;
}

}  // namespace zu::test
