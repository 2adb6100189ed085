// The camera with a 512 × 512 test source: frames a second of the live view in the plain and
// the zoom view, and one capture call beside a pull of the same pipeline that copies nothing
// and a bare copy of the frame. Wall-clock times: the pipeline works in threads of its own. The
// source is unpaced (PaceGrabberSources): played at its own 30 pictures a second, it would
// measure its frame rate, not the program's cost.
#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "camera_sources.h"
#include "platform/font.h"
#include "platform/grabber.h"
#include "platform/grabber_pipeline.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "sources/camera.h"
#include "zu_test.h"

namespace {

using namespace zu;

constexpr int kFramesPerCommand = 64;

CaptureFunction probed = nullptr;
int framesLeft = 0;

// The probed routine, with the key that ends the live view queued at the last frame.
int16_t CountedCapture(uint8_t* frame) {
  if (--framesLeft == 0) test::QueueKey("Esc");
  return probed(frame);
}

void Boot() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  // The pull-only case builds its pipeline before any capture has started GStreamer.
  gst_init(nullptr, nullptr);
  PaceGrabberSources(false);
  test::UseGreyCamera("videotestsrc is-live=false pattern=smpte ! video/x-raw,width=512,height=512");
  headless::Install();
  std::string reason;
  if (!LoadFont(DefaultFontPath(), reason) || !EnterGraphicsMode(reason) || !AllocImageFrame())
    std::abort();
  SetLutMode(kGreyForm);
  InitLayout();
  if (ProbeCamera() != 1) std::abort();
  probed = CaptureRoutine;
  CaptureRoutine = CountedCapture;
}

// Argument: the view, plain or zoom. Items are frames: items_per_second is frames a second.
void BM_LiveView(benchmark::State& state) {
  Boot();
  for (auto _ : state) {
    LiveViewMode = static_cast<int16_t>(state.range(0));
    framesLeft = kFramesPerCommand;
    CameraCommand();
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerCommand);
}
BENCHMARK(BM_LiveView)
    ->ArgName("view")
    ->Arg(kPlainView)
    ->Arg(kZoomView)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_CaptureCall(benchmark::State& state) {
  Boot();
  for (auto _ : state) {
    if (probed(ImageFrame) != 0) state.SkipWithError("the capture failed");
    benchmark::DoNotOptimize(ImageFrame[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CaptureCall)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The grabber's own pipeline, pulled and let go: what GStreamer costs for each picture.
void BM_PipelinePullOnly(benchmark::State& state) {
  Boot();
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(PipelineDescription(PictureFormat::Grey).c_str(), &error);
  if (error != nullptr) std::abort();
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), kGrabberSinkName);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  for (auto _ : state) {
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (sample == nullptr) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(sample);
    gst_sample_unref(sample);
  }
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PipelinePullOnly)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One copy of the frame, for scale.
void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
