// Where a grabber's pictures come from: a GStreamer description named by an environment
// variable, or the first V4L2 capture device of the machine.
#pragma once

#include <string>

namespace zu {

// The description of the source part of a pipeline, "" when there is none: the variable's
// value when it is set (set but empty: no camera), else "v4l2src device=…" for the first
// device that can capture video.
std::string GrabberSourceDescription(const char* variable);

}  // namespace zu
