// A grabber's source: the description a variable names, else the first V4L2 node that captures.
#include "platform/grabber_source.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace zu {

namespace {

// Video nodes a machine may have; beyond these nobody plugs in cameras.
constexpr int kVideoNodes = 64;

// Output devices, metadata nodes and codecs have video nodes too: only a node that captures
// pictures is a camera.
bool CapturesVideo(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) return false;
  v4l2_capability capability{};
  const bool answered = ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
  close(fd);
  if (!answered) return false;
  const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                            ? capability.device_caps
                            : capability.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

}  // namespace

std::string GrabberSourceDescription(const char* variable) {
  if (const char* named = std::getenv(variable)) return named;
  for (int n = 0; n < kVideoNodes; ++n) {
    const std::string path = "/dev/video" + std::to_string(n);
    if (CapturesVideo(path)) return "v4l2src device=" + path;
  }
  return "";
}

}  // namespace zu
