// The full-frame point operations, one call per iteration, on a frame with every grey level.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "pointops/equalize.h"
#include "pointops/histogram.h"
#include "pointops/quantize.h"
#include "pointops/sample.h"
#include "pointops/suppress.h"
#include "services/binaryplane.h"
#include "services/imageframe.h"
#include "services/workwindow.h"

namespace zu {
namespace {

// Every benchmark here calls this before its timed loop. The frame is allocated only once, but
// repainted on each call, so no benchmark starts from pixels an earlier one left.
void PaintFrame() {
  if (ImageFrame == nullptr && AllocImageFrame() != 1) std::abort();  // nothing to measure
  // 37 is odd, so x * 37 modulo 256 takes each value once in 256 columns, and the XOR with the
  // row's constant only reorders them: every row holds each level twice, the frame 1024 times. At
  // x = 7, y = 0, 259 wraps to 3.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) ImageFrame[512 * y + x] = static_cast<uint8_t>((x * 37) ^ (y * 11));
  WorkWindow = kWholeFrame;
}

void BM_Histogram(benchmark::State& state) {
  PaintFrame();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeWindowHistogram(WindowHistogram));
}
BENCHMARK(BM_Histogram);

void BM_Pack(benchmark::State& state) {
  PaintFrame();
  if (!AllocBinaryPlane()) {
    state.SkipWithError("no memory for the binary plane");
    return;
  }
  for (auto _ : state) {
    // Sixteen bands of 32 rows make up one full-frame pass.
    for (int16_t row = 0; row < 512; row += 32) PackBand(row, 127, 255);
    benchmark::DoNotOptimize(BinaryPlane[100]);
  }
}
BENCHMARK(BM_Pack);

void BM_Quantize(benchmark::State& state) {
  PaintFrame();
  // Painting stays outside the loop, untimed; what one pass leaves in the frame is the next pass's
  // input.
  for (auto _ : state) {
    Quantize(50);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Quantize);

// Arguments: the listed grid, the typed number.
void BM_Sample(benchmark::State& state) {
  PaintFrame();
  for (auto _ : state) {
    Sample(static_cast<int16_t>(state.range(0)), static_cast<int16_t>(state.range(1)));
    benchmark::ClobberMemory();
  }
}
// Blocks of one pixel (the most blocks and dial steps there are), and the 128 × 128 grid.
BENCHMARK(BM_Sample)->Args({0, 512})->Args({128, 0});

void Equalize(benchmark::State& state, void (*build)(int8_t*, uint8_t)) {
  PaintFrame();
  static int8_t map[128 * 128];
  for (auto _ : state) {
    // The mean is taken afresh from the current frame, so its cost counts in each iteration.
    build(map, FrameMean());
    SubtractMap(map);
    benchmark::ClobberMemory();
  }
}
void BM_Equalize64(benchmark::State& state) { Equalize(state, BuildMap64); }
void BM_Equalize128(benchmark::State& state) { Equalize(state, BuildMap128); }
BENCHMARK(BM_Equalize64);
BENCHMARK(BM_Equalize128);

void BM_Suppress(benchmark::State& state) {
  PaintFrame();
  for (auto _ : state) {
    SuppressWindow(10);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Suppress);

}  // namespace
}  // namespace zu

BENCHMARK_MAIN();
