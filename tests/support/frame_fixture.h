// A headless screen with an ImageFrame and the whole frame as the working window, and helpers
// for painting and reading frame pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/imageframe.h"
#include "services/workwindow.h"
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

// Keys pressed the way a user presses them: one at a time, the next after a pause. The live
// loops of binarization and contrast peek again at the end of each pass, so a key delivered at
// once would arrive as typed ahead and replace the one before it; a text queued at once would
// arrive whole, of which GetKey keeps only the last character.
inline void Press(const std::string& name, int times = 1) {
  for (int i = 0; i < times; ++i) {
    QueueKey(name);
    QueueWait(20);
  }
}

inline void Type(const std::string& ascii) {
  for (char c : ascii) {
    QueueText(std::string(1, c));
    QueueWait(20);
  }
}

// Pixels of the inclusive rectangle that differ from `before`.
inline int Changed(const std::vector<uint8_t>& before, int left, int top, int right, int bottom) {
  int changed = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) changed += At(x, y) != before[512 * y + x];
  return changed;
}

}  // namespace zu::test
