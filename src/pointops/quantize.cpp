// Grey-level quantization of the whole frame through one lookup table.
#include "pointops/quantize.h"

#include <cmath>

#include "platform/ipx.h"
#include "services/imageframe.h"
#include "ui/progressdial.h"

namespace zu {
namespace {

constexpr int kStripColumns = 64;  // one cache line of every row

}  // namespace

void Quantize(int16_t levels) {
  // The step is a 32-bit real and its rounding shows: with 50 levels 25 · step stays below
  // 128, so 128 … 132 become 127.
  const float step = static_cast<float>(256.0 / levels);
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) {
    const double k = std::trunc(v / double(step));
    table[v] = static_cast<uint8_t>(k * double(step));
  }
  // The dial follows the frame column by column. The columns are mapped a strip at a time,
  // row by row inside the strip, which reads the frame in cache lines instead of one byte of
  // each row per column; the dial calls keep their order.
  for (int first = 0; first < kFrameSize; first += kStripColumns) {
    for (int y = 0; y < kFrameSize; ++y) {
      IpxWorkPoint();
      uint8_t* pixel = ImageFrame + kFrameSize * y + first;
      for (int i = 0; i < kStripColumns; ++i) pixel[i] = table[pixel[i]];
    }
    for (int x = first; x < first + kStripColumns; ++x) ProgressDial(x, kFrameSize);
  }
  ProgressDial(kFrameSize, kFrameSize);
}

}  // namespace zu
