// Drawing the image: the whole frame reduced into the image area, and a 10 × 10 window
// magnified into it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "shell/imageframe.h"

namespace {

void BootScreen() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  zu::headless::Install();
  std::string reason;
  if (!zu::EnterGraphicsMode(reason) || !zu::AllocImageFrame()) std::abort();
  zu::SetLutMode(0);
  for (uint32_t i = 0; i < zu::kFrameBytes; ++i) zu::ImageFrame[i] = static_cast<uint8_t>(i * 7 + i / 512);
}

void BM_ShowWholeFrame(benchmark::State& state) {
  BootScreen();
  for (auto _ : state) {
    zu::ShowImage(0, 0, 511, 511);
    benchmark::DoNotOptimize(zu::SurfacePixels()[479 * 640 + 479]);
  }
}
BENCHMARK(BM_ShowWholeFrame);

void BM_ShowTenByTenWindow(benchmark::State& state) {
  BootScreen();
  for (auto _ : state) {
    zu::ShowImage(200, 200, 209, 209);
    benchmark::DoNotOptimize(zu::SurfacePixels()[479 * 640 + 479]);
  }
}
BENCHMARK(BM_ShowTenByTenWindow);

}  // namespace

BENCHMARK_MAIN();
