// Presenting a changed screen in the window at scale 2: the palette conversion of the whole
// screen, its upload, the scaling to 1280 × 960 and the present. A frame lasts 16 ms.
// Without a display it runs on SDL's off-screen driver with the software renderer, which does
// the scaling on the processor: the slowest case.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

namespace {

void PresentChangedScreen(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<zu::Backend> backend = zu::MakeSdlBackend(2);
  std::string reason;
  if (backend == nullptr) return state.SkipWithError("no video driver");
  zu::SetBackend(backend.get());
  if (!zu::EnterGraphicsMode(reason)) return state.SkipWithError(reason.c_str());
  int frame = 0;
  for (auto _ : state) {
    zu::setfillstyle(zu::SOLID_FILL, frame++ & 0xFF);
    zu::bar(0, 0, zu::kScreenWidth - 1, zu::kScreenHeight - 1);
    zu::sdl::PresentScreen();
  }
  zu::restorecrtmode();
  zu::SetBackend(nullptr);
}
BENCHMARK(PresentChangedScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
