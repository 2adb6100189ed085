#include "platform/grabber.h"

#include <cstring>

#include "platform/grabber_pipeline.h"

namespace zu {

namespace {

constexpr int kBgrPixelBytes = 3;

// The picture is copied only once it has fully arrived: a failed capture leaves the whole
// frame as it was.
int16_t CaptureGreyFrame(uint8_t* frame) {
  HeldPicture picture;
  if (!TakePicture(PictureFormat::Grey, picture)) return -1;
  for (int y = 0; y < kPictureSide; ++y)
    std::memcpy(frame + kPictureSide * y, picture.pixels + picture.stride * y, kPictureSide);
  ReleasePicture(PictureFormat::Grey);
  return 0;
}

bool rgbPictureHeld = false;
HeldPicture rgbPicture;

}  // namespace

GrabberEntry GreyGrabberEntry() {
  return PipelineConfigured(PictureFormat::Grey) ? CaptureGreyFrame : nullptr;
}

bool RgbGrabberPresent() { return PipelineConfigured(PictureFormat::Bgr); }

bool RgbGrabberStart() {
  rgbPictureHeld = TakePicture(PictureFormat::Bgr, rgbPicture);
  return rgbPictureHeld;
}

void RgbGrabberLine(uint8_t* buffer) {
  int16_t request[4];  // x, y, width, height
  std::memcpy(request, buffer, sizeof request);
  const int x = request[0], line = request[1], width = request[2];
  if (!rgbPictureHeld || x < 0 || width < 0 || x + width > kPictureSide || line < 0 ||
      line >= kPictureSide)
    return;
  // Lines count from the bottom of the picture.
  const uint8_t* row = rgbPicture.pixels + rgbPicture.stride * (kPictureSide - 1 - line);
  std::memcpy(buffer, row + kBgrPixelBytes * x, static_cast<size_t>(kBgrPixelBytes * width));
}

void RgbGrabberEnd() {
  if (rgbPictureHeld) ReleasePicture(PictureFormat::Bgr);
  rgbPictureHeld = false;
}

}  // namespace zu
