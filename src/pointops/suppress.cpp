// The impulse-suppressing filter: a pixel that differs from its 3 × 3 mean by the threshold or
// more becomes the mean. Filtered in place through a ring of rows, never a copy of the window.
#include "pointops/suppress.h"

#include <cstring>

#include "platform/ipx.h"
#include "services/imageframe.h"
#include "services/workwindow.h"

namespace zu {
namespace {

struct SuppressionMask {
  int16_t size;
  uint8_t divisor;
  uint8_t weights[9];  // row-major
};
constexpr SuppressionMask kMask = {3, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr int kHalf = kMask.size >> 1;
constexpr int kSlots = kHalf + 1;

uint8_t ring[12000];

// Row y of the window filtered from the image, which still holds the unfiltered rows around it.
// The weighted sums are formed one weight at a time across the row, which vectorizes.
void FilterRow(int y, int left, int width, uint16_t threshold, uint8_t* out) {
  uint16_t sums[kFrameSize] = {};
  for (int j = 0; j < kMask.size; ++j) {
    for (int k = 0; k < kMask.size; ++k) {
      const uint8_t weight = kMask.weights[kMask.size * j + k];
      const uint8_t* source = ImageFrame + kFrameSize * (y - kHalf + j) + left + k;
      for (int i = 0; i < width; ++i) sums[i] += weight * source[i];
    }
  }
  const uint8_t* centres = ImageFrame + kFrameSize * y + left + kHalf;
  for (int i = 0; i < width; ++i) {
    const auto mean = static_cast<uint8_t>(sums[i] / kMask.divisor);
    const uint8_t centre = centres[i];
    const uint16_t difference = centre > mean ? centre - mean : mean - centre;
    out[i] = difference < threshold ? centre : mean;
  }
}

}  // namespace

void SuppressWindow(uint16_t threshold) {
  const Rect& w = WorkWindow;
  const int width = (w.right - w.left + 1) - 2 * kHalf;
  const int height = (w.bottom - w.top + 1) - 2 * kHalf;
  // A window narrower or lower than the mask (a small loaded image) has no inner pixels.
  if (width <= 0 || height <= 0) return;
  const int left = w.left + kHalf;
  auto slot = [&](int t) { return ring + width * (t % kSlots); };
  auto store = [&](int t, int row) { std::memcpy(ImageFrame + kFrameSize * row + left, slot(t), width); };

  for (int t = 0; t < kHalf; ++t) std::memcpy(slot(t), ImageFrame + kFrameSize * (w.top + t) + left, width);
  // Row top + t is written back once the row h below it is filtered: no later row needs it.
  for (int t = 0; t < height; ++t) {
    IpxWorkPoint();
    FilterRow(w.top + kHalf + t, w.left, width, threshold, slot(t + kHalf));
    store(t, w.top + t);
  }
  for (int t = height; t < height + kHalf; ++t) store(t, w.top + t);
}

}  // namespace zu
