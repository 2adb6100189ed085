// The search of the objects command (scan, trace, fill, measure, without its dialogs) on two
// binary frames, each beside OpenCV's connected components with statistics on the same image.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "objects/features.h"
#include "objects/fill.h"
#include "objects/objectdata.h"
#include "objects/segment.h"
#include "platform/farheap.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "services/workwindow.h"
#include "temporary_folder.h"

namespace {

using namespace zu;

constexpr uint8_t kObject = 0, kBackground = 128;

// 1000 squares of 8 × 8 pixels, 40 to a row, in cells of 12 × 20.
std::vector<uint8_t> SmallObjects() {
  std::vector<uint8_t> frame(kFrameBytes, kBackground);
  for (int k = 0; k < 1000; ++k) {
    int left = 4 + 12 * (k % 40), top = 6 + 20 * (k / 40);
    for (int y = top; y < top + 8; ++y) std::memset(&frame[512 * y + left], kObject, 8);
  }
  return frame;
}

// Everything inside the window's border.
std::vector<uint8_t> OneLargeObject() {
  std::vector<uint8_t> frame(kFrameBytes, kObject);
  return frame;
}

void PrepareCommand() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  // Without the frame and the tables there is nothing to measure.
  if (AllocImageFrame() != 1) std::abort();
  ObjNmb = kMaxObjects;
  BgrLvl = kBackground;
  WorkWindow = kWholeFrame;
  if (!AllocObjectTables()) std::abort();
  SetStepWeights();
  TablesReady = 1;
}

void Search(benchmark::State& state, const std::vector<uint8_t>& binary, int expected) {
  PrepareCommand();
  void* block;
  uint8_t* stack;
  uint16_t capacity;
  if (!AllocContourPoints() || !TakeFillStack(kLeastFreeForObjects, block, stack, capacity)) {
    state.SkipWithError("no memory for the search");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(ImageFrame, binary.data(), kFrameBytes);
    FoundCount = 0;
    state.ResumeTiming();
    PaintWindowBorder();
    for (int16_t y = WorkWindow.top + 1; y < WorkWindow.bottom; y += 2)
      if (ScanRow(y, stack, capacity)) break;
    benchmark::DoNotOptimize(LastImageTable[3][0]);
  }
  if (FoundCount != expected) state.SkipWithError("unexpected number of objects");
  farfree(block);
  FreeContourPoints();
}

// The same image as OpenCV sees it: objects non-zero, the window's border background.
void Components(benchmark::State& state, const std::vector<uint8_t>& binary, int expected) {
  cv::Mat mask(512, 512, CV_8U);
  for (int i = 0; i < static_cast<int>(kFrameBytes); ++i)
    mask.data[i] = binary[i] == kObject ? 255 : 0;
  mask.row(0).setTo(0);
  mask.row(511).setTo(0);
  mask.col(0).setTo(0);
  mask.col(511).setTo(0);
  cv::Mat labels, stats, centroids;
  int found = 0;
  for (auto _ : state) {
    found = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 4, CV_32S) - 1;
    benchmark::DoNotOptimize(centroids.data);
  }
  if (found != expected) state.SkipWithError("unexpected number of components");
}

void BM_ObjectsSmall(benchmark::State& state) { Search(state, SmallObjects(), 1000); }
void BM_OpenCvSmall(benchmark::State& state) { Components(state, SmallObjects(), 1000); }
void BM_ObjectsWholeWindow(benchmark::State& state) { Search(state, OneLargeObject(), 1); }
void BM_OpenCvWholeWindow(benchmark::State& state) { Components(state, OneLargeObject(), 1); }

BENCHMARK(BM_ObjectsSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectsWholeWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

// The fill of the whole window is deeper than the 64 KB stack and passes through "zu.swp":
// run in a directory of our own.
int main(int argc, char** argv) {
  zu::test::TemporaryFolder folder("bench");
  folder.Enter();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
