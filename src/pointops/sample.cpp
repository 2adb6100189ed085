// Spatial sampling of the whole frame: one pixel per square block, repeated over the block.
#include "pointops/sample.h"

#include <algorithm>
#include <cstring>

#include "platform/ipx.h"
#include "services/imageframe.h"
#include "ui/progressdial.h"

namespace zu {
namespace {

constexpr int kStripColumns = 64;

// Edge blocks whose centre falls outside the frame take their corner pixel.
uint8_t BlockSample(int x0, int y0, int side) {
  const int centreX = x0 + side / 2, centreY = y0 + side / 2;
  return centreX < kFrameSize && centreY < kFrameSize ? ImageFrame[kFrameSize * centreY + centreX]
                                                      : ImageFrame[kFrameSize * y0 + x0];
}

}  // namespace

void Sample(int16_t grid, int16_t typed) {
  const int side = grid != 0 ? kFrameSize / grid : static_cast<int>(double{kFrameSize} / typed + 0.5);
  int16_t blockOf[kFrameSize];  // the block column of each pixel column
  for (int x = 0; x < kFrameSize; ++x) blockOf[x] = static_cast<int16_t>(x / side);
  // The dial follows the block columns. They are worked a strip of at least 64 pixels at a
  // time: each block row of the strip is sampled into one line first, so every block is read
  // before any of its pixels change, and the line is then copied into the rows of the blocks.
  const int stripWidth = std::max(1, kStripColumns / side) * side;
  for (int first = 0; first < kFrameSize; first += stripWidth) {
    const int end = std::min(first + stripWidth, kFrameSize);
    for (int y0 = 0; y0 < kFrameSize; y0 += side) {
      IpxWorkPoint();
      uint8_t samples[kFrameSize], line[kFrameSize];
      for (int x0 = first, j = first / side; x0 < end; x0 += side, ++j)
        samples[j] = BlockSample(x0, y0, side);
      for (int x = first; x < end; ++x) line[x] = samples[blockOf[x]];
      for (int y = y0; y < std::min(y0 + side, kFrameSize); ++y)
        std::memcpy(ImageFrame + kFrameSize * y + first, line + first, end - first);
    }
    for (int x0 = first; x0 < end; x0 += side) ProgressDial(x0, kFrameSize);
  }
  ProgressDial(kFrameSize, kFrameSize);
}

}  // namespace zu
