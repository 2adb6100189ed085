// Drawing the image: the whole frame reduced into the image area, and a 10 × 10 window
// magnified into it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "services/imageframe.h"

namespace {

void BootScreen() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  zu::headless::Install();
  std::string reason;
  if (!zu::EnterGraphicsMode(reason) || !zu::AllocImageFrame()) std::abort();
  zu::SetLutMode(zu::kGreyForm);
  for (uint32_t i = 0; i < zu::kFrameBytes; ++i) zu::ImageFrame[i] = static_cast<uint8_t>(i * 7 + i / 512);
}

// Argument: the side of the square window at (200, 200), or 512 for the whole frame.
void BM_ShowImage(benchmark::State& state) {
  BootScreen();
  const int16_t side = static_cast<int16_t>(state.range(0));
  const int16_t left = side == 512 ? 0 : 200;
  for (auto _ : state) {
    zu::ShowImage(left, left, static_cast<int16_t>(left + side - 1), static_cast<int16_t>(left + side - 1));
    benchmark::DoNotOptimize(zu::SurfacePixels()[479 * 640 + 479]);
  }
}
BENCHMARK(BM_ShowImage)->ArgName("side")->Arg(512)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
