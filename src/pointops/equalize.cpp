// Background equalization: local means on a coarse grid, kept as a 128 × 128 correction map of
// 4 × 4 blocks, subtracted from the frame.
#include "pointops/equalize.h"

#include <algorithm>

#include "platform/ipx.h"
#include "services/imageframe.h"

namespace zu {
namespace {

constexpr int kMapSide = 128;

// The frame seen one pixel in 16: rows 0, 4, 8, … and columns 2, 6, 10, … (the means sample
// their columns 2 pixels in from the block edges, their rows not).
void SampleGrid(uint8_t grid[kMapSide][kMapSide]) {
  for (int r = 0; r < kMapSide; ++r) {
    const uint8_t* row = ImageFrame + kFrameSize * 4 * r + 2;
    for (int c = 0; c < kMapSide; ++c) grid[r][c] = row[4 * c];
  }
}

int8_t Correction(int32_t sum, int shift, int globalMean) {
  return static_cast<int8_t>(std::clamp((sum >> shift) - globalMean, -127, 127));
}

// Windows of n × n grid samples at every grid position, from running sums: the column sums
// move down one grid row at a time, and each window moves right by one column sum.
void BuildMap(int8_t* map, uint8_t globalMean, int maskSize) {
  const int n = maskSize / 4, last = (kFrameSize - maskSize) / 4, repeat = maskSize / 8;
  const int shift = n == 16 ? 8 : 10;
  uint8_t grid[kMapSide][kMapSide];
  SampleGrid(grid);

  int8_t values[kMapSide][kMapSide];  // V(t, k) for t, k = 0 … last
  int32_t columns[kMapSide] = {};
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < kMapSide; ++c) columns[c] += grid[r][c];
  for (int t = 0; t <= last; ++t) {
    IpxWorkPoint();
    if (t > 0)
      for (int c = 0; c < kMapSide; ++c) columns[c] += grid[t + n - 1][c] - grid[t - 1][c];
    int32_t sum = 0;
    for (int c = 0; c < n; ++c) sum += columns[c];
    values[t][0] = Correction(sum, shift, globalMean);
    for (int k = 1; k <= last; ++k) {
      sum += columns[k + n - 1] - columns[k - 1];
      values[t][k] = Correction(sum, shift, globalMean);
    }
  }

  // The first and last map rows and columns repeat the windows at the edges.
  auto window = [&](int i) { return std::clamp(i - repeat + 1, 0, last); };
  for (int r = 0; r < kMapSide; ++r)
    for (int c = 0; c < kMapSide; ++c) map[kMapSide * r + c] = values[window(r)][window(c)];
}

}  // namespace

uint8_t FrameMean() {
  uint32_t sum = 0;
  for (int y = 0; y < kFrameSize; y += 4) {
    IpxWorkPoint();
    for (int x = 0; x < kFrameSize; x += 4) sum += ImageFrame[kFrameSize * y + x];
  }
  return static_cast<uint8_t>(sum >> 14);
}

void BuildMap64(int8_t* map, uint8_t globalMean) { BuildMap(map, globalMean, 64); }
void BuildMap128(int8_t* map, uint8_t globalMean) { BuildMap(map, globalMean, 128); }

void SubtractMap(const int8_t* map) {
  for (int y = 0; y < kFrameSize; ++y) {
    IpxWorkPoint();
    const int8_t* corrections = map + kMapSide * (y >> 2);
    uint8_t* row = ImageFrame + kFrameSize * y;
    for (int x = 0; x < kFrameSize; ++x)
      row[x] = static_cast<uint8_t>(std::clamp(row[x] - corrections[x >> 2], 0, 255));
  }
}

}  // namespace zu
