// Camera sources for tests: GStreamer descriptions of test pictures and of video and picture
// files written here, handed to the grabbers through their environment variables.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "services/imageframe.h"

namespace zu::test {

// The grey driver's and the RGB grabber's sources; "" means no camera at all, so that a test
// never depends on the devices of the machine it runs on.
inline void UseGreyCamera(const std::string& description) {
  setenv("ZU_CAMERA", description.c_str(), 1);
}
inline void UseRgbCamera(const std::string& description) {
  setenv("ZU_RGB_CAMERA", description.c_str(), 1);
}

inline void UseNoCameras() {
  UseGreyCamera("");
  UseRgbCamera("");
}

// The one level every byte of the ImageFrame holds, or -1.
inline int UniformFrameLevel() {
  const uint8_t first = ImageFrame[0];
  return std::all_of(ImageFrame, ImageFrame + kFrameBytes, [&](uint8_t v) { return v == first; })
             ? first
             : -1;
}

// A picture of one colour, as fast as it is pulled.
inline std::string SolidSource(uint32_t rgb) {
  return "videotestsrc is-live=false pattern=solid-color foreground-color=" +
         std::to_string(0xff000000u | rgb);
}

struct RawVideo {
  int width, height, frames;
  bool colour;  // bytes blue, green, red; else one grey byte a pixel
};

// Writes `video.frames` pictures; `value(frame, x, y, channel)` gives each byte (frame from 0,
// channel 0 for grey, 0 blue … 2 red for colour). Returns the source's description.
inline std::string WriteRawVideo(const std::string& name, const RawVideo& video,
                                 const std::function<uint8_t(int, int, int, int)>& value) {
  const int channels = video.colour ? 3 : 1;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(video.width) * video.height * channels * video.frames);
  for (int f = 0; f < video.frames; ++f)
    for (int y = 0; y < video.height; ++y)
      for (int x = 0; x < video.width; ++x)
        for (int c = 0; c < channels; ++c) bytes.push_back(static_cast<char>(value(f, x, y, c)));
  std::ofstream out(name, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write the file " + name);
  return "filesrc location=" + name + " ! rawvideoparse format=" + (video.colour ? "bgr" : "gray8") +
         " width=" + std::to_string(video.width) + " height=" + std::to_string(video.height) +
         " framerate=30/1";
}

// Runs a GStreamer description that ends in a filesink to the end of its stream; throws when
// it fails or does not end in time.
void WriteWithGStreamer(const std::string& description);

}  // namespace zu::test
