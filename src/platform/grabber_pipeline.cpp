// The grabbers' GStreamer pipelines: built, started, stopped, their pictures held, errors taken.
#include "platform/grabber_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "platform/grabber.h"
#include "platform/grabber_source.h"
#include "platform/ipx.h"

namespace zu {

namespace {

// A camera may take a few seconds to deliver its first picture; after that a source that
// stays silent this long has stopped.
constexpr GstClockTime kFirstPictureWait = 10 * GST_SECOND;
constexpr GstClockTime kNextPictureWait = 3 * GST_SECOND;
// How often a wait for a picture looks at the pipeline's messages for an error.
constexpr GstClockTime kErrorLookEvery = 20 * GST_MSECOND;
constexpr const char* kInputName = "zu_input";
constexpr const char* kCarriedName = "zu_carried";

struct Pipeline {
  const char* sourceVariable;
  const char* format;  // of the pictures in the sink
  bool grey;
  enum class State { NotStarted, Running, Failed } state = State::NotStarted;
  GstElement* pipeline = nullptr;
  GstElement* sink = nullptr;
  bool paced = false;
  bool pictureSeen = false;
  GstClockTime pictureDuration = 0;  // of the last picture taken, 0 when unknown
  GstSample* sample = nullptr;  // the held picture
  GstVideoFrame frame{};
};

Pipeline pipelines[] = {{"ZU_CAMERA", "GRAY8", true}, {"ZU_RGB_CAMERA", "BGR", false}};
GrabberFaultReport pendingFault;
bool sourcesPaced = true;

Pipeline& PipelineOf(PictureFormat format) { return pipelines[static_cast<int>(format)]; }

// The pictures are cropped and scaled in a format the source delivers: YUV, or RGB. A grey
// source is taken to YUV with its levels as they are; videotestsrc, asked for grey, would
// paint it in the video range.
constexpr const char* kCarriedFormats =
    "video/x-raw,format=(string){I420,YV12,NV12,NV21,YUY2,UYVY,YVYU,Y42B,Y444,"
    "RGB,BGR,RGBx,BGRx,xRGB,xBGR,RGBA,BGRA,ARGB,ABGR}";

// The centre square of the source's picture, scaled, never stretched.
std::string SinkPart(const char* format) {
  static const std::string kSide = std::to_string(kPictureSide);
  return std::string("videoconvert name=") + kInputName + " ! capsfilter name=" + kCarriedName +
         " caps=\"" + kCarriedFormats + "\" ! aspectratiocrop aspect-ratio=1/1 ! videoscale ! "
         "video/x-raw,width=" + kSide + ",height=" + kSide +
         ",pixel-aspect-ratio=1/1 ! videoconvert ! video/x-raw,format=" + format + " ! appsink name=" + kGrabberSinkName +
         " sync=false max-buffers=1";
}

std::string DescriptionOf(const Pipeline& p) {
  return GrabberSourceDescription(p.sourceVariable) + " ! " + SinkPart(p.format);
}

bool PadVideoInfo(GstElement* bin, const char* element, const char* pad, GstVideoInfo& info) {
  GstElement* named = gst_bin_get_by_name(GST_BIN(bin), element);
  GstPad* found = named != nullptr ? gst_element_get_static_pad(named, pad) : nullptr;
  GstCaps* caps = found != nullptr ? gst_pad_get_current_caps(found) : nullptr;
  const bool known = caps != nullptr && gst_video_info_from_caps(&info, caps);
  if (caps != nullptr) gst_caps_unref(caps);
  if (found != nullptr) gst_object_unref(found);
  if (named != nullptr) gst_object_unref(named);
  return known;
}

// Grey taken from YUV keeps the source's range: videoconvert copies the luma as it is. Grey
// from RGB is full-range luma already, and so is a grey source's own.
bool InVideoRange(GstElement* pipeline) {
  GstVideoInfo source, carried;
  if (!PadVideoInfo(pipeline, kInputName, "sink", source) || GST_VIDEO_INFO_IS_GRAY(&source))
    return false;
  return PadVideoInfo(pipeline, kCarriedName, "src", carried) && GST_VIDEO_INFO_IS_YUV(&carried) &&
         carried.colorimetry.range == GST_VIDEO_COLOR_RANGE_16_235;
}

void Release(Pipeline& p) {
  if (p.sample == nullptr) return;
  gst_video_frame_unmap(&p.frame);
  gst_sample_unref(p.sample);
  p.sample = nullptr;
}

void Stop(Pipeline& p) {
  Release(p);
  if (p.pipeline != nullptr) {
    gst_element_set_state(p.pipeline, GST_STATE_NULL);
    gst_object_unref(p.sink);
    gst_object_unref(p.pipeline);
  }
  p.pipeline = p.sink = nullptr;
}

// Streaming threads must be gone before the process takes its libraries down.
void StopAll() {
  for (Pipeline& p : pipelines) Stop(p);
}

void StopAllAtExit() {
  static bool registered = false;
  if (!registered) std::atexit(StopAll);
  registered = true;
}

bool Fail(Pipeline& p, GrabberFault fault, std::string reason) {
  pendingFault = {fault, std::move(reason)};
  Stop(p);
  p.state = Pipeline::State::Failed;
  return false;
}

std::string TakeError(GError* error) {
  std::string message = error->message;
  g_error_free(error);
  return message;
}

// The first error the pipeline posted, with the element that posted it; other messages are
// dropped, so that nothing piles up on a bus nobody else reads.
bool TakeBusError(Pipeline& p, std::string& reason) {
  GstBus* bus = gst_element_get_bus(p.pipeline);
  GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  gst_object_unref(bus);
  if (message == nullptr) return false;
  GError* error = nullptr;
  gchar* debug = nullptr;
  gst_message_parse_error(message, &error, &debug);
  reason = std::string(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))) + ": " + TakeError(error);
  // The debug text ends with the particulars (which file, which device) after the place in
  // GStreamer's code that raised the error.
  if (debug != nullptr) {
    const char* particulars = std::strrchr(debug, '\n');
    reason += std::string(" ") + (particulars != nullptr ? particulars + 1 : debug);
    g_free(debug);
  }
  gst_message_unref(message);
  return true;
}

// A live camera goes on taking pictures while the program draws: the newest one counts. A
// file, a still picture or a test source is shown at the pace of its timestamps, as a camera
// would show the scene: a picture the program was too slow to take is skipped, and a decoder
// that falls behind is told so and skips too. Unpaced, such a source waits for the program and
// hands over each picture as soon as it is taken.
void SetDelivery(Pipeline& p, bool live) {
  p.paced = !live && sourcesPaced;
  if (live) {
    g_object_set(p.sink, "drop", TRUE, nullptr);
  } else if (p.paced) {
    g_object_set(p.sink, "sync", TRUE, "drop", TRUE, "qos", TRUE, nullptr);
  }
}

// Paused first: a live source tells so there, having made no picture yet, and the sink is set
// before the first picture reaches it.
bool Play(Pipeline& p) {
  const GstStateChangeReturn paused = gst_element_set_state(p.pipeline, GST_STATE_PAUSED);
  if (paused == GST_STATE_CHANGE_FAILURE) return false;
  SetDelivery(p, paused == GST_STATE_CHANGE_NO_PREROLL);
  return gst_element_set_state(p.pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool Start(Pipeline& p) {
  GError* error = nullptr;
  if (!gst_init_check(nullptr, nullptr, &error)) return Fail(p, GrabberFault::Failed, TakeError(error));
  const std::string description = DescriptionOf(p);
  GstElement* built = gst_parse_launch(description.c_str(), &error);
  if (error != nullptr) {
    if (built != nullptr) gst_object_unref(built);
    return Fail(p, GrabberFault::BadDescription, TakeError(error));
  }
  StopAllAtExit();
  p.pipeline = built;
  p.sink = gst_bin_get_by_name(GST_BIN(built), kGrabberSinkName);
  if (!Play(p)) {
    std::string reason = "the pipeline does not start";
    TakeBusError(p, reason);
    return Fail(p, GrabberFault::Failed, reason);
  }
  p.state = Pipeline::State::Running;
  return true;
}

bool Hold(Pipeline& p, GstSample* sample, HeldPicture& picture) {
  GstVideoInfo info;
  if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
      GST_VIDEO_INFO_WIDTH(&info) != kPictureSide || GST_VIDEO_INFO_HEIGHT(&info) != kPictureSide ||
      !gst_video_frame_map(&p.frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
    gst_sample_unref(sample);
    return Fail(p, GrabberFault::Failed, "the source's picture cannot be read");
  }
  p.sample = sample;
  p.pictureSeen = true;
  const GstClockTime duration = GST_BUFFER_DURATION(gst_sample_get_buffer(sample));
  p.pictureDuration = GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0;
  picture.pixels = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&p.frame, 0));
  picture.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&p.frame, 0);
  picture.videoRange = p.grey && InVideoRange(p.pipeline);
  return true;
}

// A paced source is silent between its pictures by design, a slide show for seconds: it has
// stopped only when it stays silent that long beyond the time of its last picture.
GstClockTime PictureWait(const Pipeline& p) {
  if (!p.pictureSeen) return kFirstPictureWait;
  return kNextPictureWait + (p.paced ? p.pictureDuration : 0);
}

// The camera's wait for its next picture is where a live view spends its time, and a camera
// station's watchers are served only where the program waits: so the wait sleeps on the
// network and on a signal of the pipeline's together, which the sink's streaming thread raises
// as each picture (or the end of the stream) arrives. The descriptor is handed to that thread
// through an atomic, so that the thread sees it made before it raises it.
struct PictureSignal {
  std::atomic<int> fd{-1};
};
PictureSignal pictureSignals[std::size(pipelines)];
// Marks a sink whose callbacks raise its pipeline's signal.
constexpr const char* kRaisesSignal = "zu-raises-signal";

void Raise(GstAppSink*, gpointer signal) {
  eventfd_write(static_cast<PictureSignal*>(signal)->fd.load(std::memory_order_acquire), 1);
}

GstFlowReturn RaiseForSample(GstAppSink* sink, gpointer signal) {
  Raise(sink, signal);
  return GST_FLOW_OK;
}

// The signal of the pipeline's sink, raised from now on; -1 when none can be made, and the wait
// then looks for a picture between slices of serving the network.
int PictureSignalOf(Pipeline& p) {
  PictureSignal& signal = pictureSignals[&p - pipelines];
  if (signal.fd.load(std::memory_order_relaxed) < 0)
    signal.fd.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), std::memory_order_release);
  const int fd = signal.fd.load(std::memory_order_relaxed);
  if (fd >= 0 && g_object_get_data(G_OBJECT(p.sink), kRaisesSignal) == nullptr) {
    GstAppSinkCallbacks callbacks = {};
    callbacks.eos = Raise;
    callbacks.new_sample = RaiseForSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(p.sink), &callbacks, &signal, nullptr);
    g_object_set_data(G_OBJECT(p.sink), kRaisesSignal, GINT_TO_POINTER(1));
  }
  return fd;
}

// The next picture, or the pipeline's failure once it has posted an error, ended, or stayed
// silent for `wait`. The signal is taken down before each look, so a picture that arrives
// after the look raises it for the wait.
bool AwaitPicture(Pipeline& p, GstClockTime wait, HeldPicture& picture) {
  using std::chrono::steady_clock;
  const int signal = PictureSignalOf(p);
  const auto deadline = steady_clock::now() + std::chrono::nanoseconds(wait);
  const auto lookEvery = std::chrono::nanoseconds(kErrorLookEvery);
  GstAppSink* sink = GST_APP_SINK(p.sink);
  std::string reason;
  for (auto now = steady_clock::now();; now = steady_clock::now()) {
    eventfd_t raised;
    if (signal >= 0) eventfd_read(signal, &raised);
    if (GstSample* sample = gst_app_sink_try_pull_sample(sink, 0)) return Hold(p, sample, picture);
    if (TakeBusError(p, reason)) return Fail(p, GrabberFault::Failed, reason);
    if (gst_app_sink_is_eos(sink)) return Fail(p, GrabberFault::Ended, "the source has ended");
    if (now >= deadline) break;
    IpxDeliverUntilReadable(signal, std::min(deadline, now + lookEvery));
  }
  return Fail(p, GrabberFault::NoPicture,
              "no picture in " + std::to_string(wait / GST_SECOND) + " seconds");
}

}  // namespace

// A pipeline that has been started had a source; asking again would look through the video
// devices for every frame.
bool PipelineConfigured(PictureFormat format) {
  const Pipeline& p = PipelineOf(format);
  return p.state != Pipeline::State::NotStarted || !GrabberSourceDescription(p.sourceVariable).empty();
}

std::string PipelineDescription(PictureFormat format) { return DescriptionOf(PipelineOf(format)); }

bool TakePicture(PictureFormat format, HeldPicture& picture) {
  Pipeline& p = PipelineOf(format);
  Release(p);
  if (p.state == Pipeline::State::Failed) return false;
  if (p.state == Pipeline::State::NotStarted && (!PipelineConfigured(format) || !Start(p)))
    return false;
  return AwaitPicture(p, PictureWait(p), picture);
}

void ReleasePicture(PictureFormat format) { Release(PipelineOf(format)); }

void PaceGrabberSources(bool paced) { sourcesPaced = paced; }

GrabberFaultReport TakeGrabberFault() { return std::exchange(pendingFault, {}); }

}  // namespace zu
