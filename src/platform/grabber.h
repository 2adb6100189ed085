// The frame grabbers of this machine, over GStreamer: the grey driver that fills a whole frame
// with one picture, the RGB grabber that hands a picture over line by line, and the faults of
// their sources.
#pragma once

#include <cstdint>
#include <string>

namespace zu {

// Every grabber delivers square pictures of this many pixels across.
inline constexpr int kPictureSide = 512;

// The grey driver's entry: fills the kPictureSide² bytes at `frame` with one complete picture and
// returns 0, or returns -1 and leaves the frame as it was when no picture could be had.
using GrabberEntry = int16_t (*)(uint8_t* frame);

// The driver resident on this machine, or nullptr when it has none: a source is named by
// ZU_CAMERA (a GStreamer description; empty means no camera) or, without it, is the first V4L2
// capture device. Looking does not start the source; the first capture does.
GrabberEntry GreyGrabberEntry();

// The RGB grabber, with its source from ZU_RGB_CAMERA or the first V4L2 capture device.
bool RgbGrabberPresent();
// Start of a grab: holds one picture for the line calls. False when no picture could be had.
[[nodiscard]] bool RgbGrabberStart();
// One line: `buffer` begins with the request (x, y, width, height as 16-bit words) and receives
// `width` pixels of line y as blue, green, red. Line 0 is the bottom row of the picture. At most
// 1536 bytes are written; a request outside the picture writes nothing.
inline constexpr int kRgbLineBytes = 1536;
void RgbGrabberLine(uint8_t* buffer);
void RgbGrabberEnd();

// Sources that are not live (a file, a still picture, a test source) deliver their pictures at
// their own pace, skipping those the program is too slow to take; a live device always hands
// over its newest picture. Unpaced, a source that is not live hands over each of its pictures
// as soon as it is asked for: for measuring the program's own cost, and for stepping through a
// stream picture by picture. Applies to the sources started afterwards.
void PaceGrabberSources(bool paced);

// A source that could not start, or failed while running, is told once: the fault waits here
// until someone takes it. The failed source is not started again during the run.
enum class GrabberFault { None, BadDescription, Ended, Failed, NoPicture };
struct GrabberFaultReport {
  GrabberFault fault = GrabberFault::None;
  std::string reason;  // GStreamer's own words, for the console
};
GrabberFaultReport TakeGrabberFault();

}  // namespace zu
