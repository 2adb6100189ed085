// The GStreamer pipelines behind the grabbers: one per picture format, started on first use
// and kept, each delivering kPictureSide² pictures of the centre square of its source at the
// source's own pace.
#pragma once

#include <cstdint>
#include <string>

#include "platform/grabber.h"

namespace zu {

enum class PictureFormat { Grey, Bgr };

// A picture taken from a pipeline: kPictureSide rows of pixels, row 0 at the top, `stride`
// bytes apart, valid until it is released.
struct HeldPicture {
  const uint8_t* pixels = nullptr;
  int stride = 0;
  bool videoRange = false;  // grey levels 16 (black) … 235 (white), not 0 … 255
};

bool PipelineConfigured(PictureFormat format);
// The whole pipeline as gst-launch writes it: the configured source, then the part that crops,
// scales and converts into the appsink named kGrabberSinkName. As written it is unpaced: its
// sink hands over each picture as soon as it is pulled; the grabber paces a source that is not
// live when it starts it.
inline constexpr const char* kGrabberSinkName = "zu_grab";
std::string PipelineDescription(PictureFormat format);
// Starts the pipeline when it has not run yet and waits (bounded) for its next picture. False
// when there is none: no source is configured, or the source failed and left its fault to be
// taken.
[[nodiscard]] bool TakePicture(PictureFormat format, HeldPicture& picture);
void ReleasePicture(PictureFormat format);

}  // namespace zu
