// The grey driver and the RGB grabber over the pipelines: rows copied, the video range stretched.
#include "platform/grabber.h"

#include <cstring>

#include "platform/grabber_pipeline.h"

namespace zu {

namespace {

constexpr int kBgrPixelBytes = 3;

// Levels 16 … 235 of the video range stretched to 0 … 255, rounded.
struct FullRangeTable {
  uint8_t level[256];
  FullRangeTable() {
    constexpr int kBlack = 16, kSpan = 219;
    for (int y = 0; y < 256; ++y) {
      const int full = ((y - kBlack) * 255 * 2 + kSpan) / (2 * kSpan);
      level[y] = static_cast<uint8_t>(full < 0 ? 0 : full > 255 ? 255 : full);
    }
  }
};

void CopyRow(uint8_t* to, const uint8_t* from, bool videoRange) {
  static const FullRangeTable table;
  if (!videoRange) {
    std::memcpy(to, from, kPictureSide);
    return;
  }
  for (int x = 0; x < kPictureSide; ++x) to[x] = table.level[from[x]];
}

// The picture is copied only once it has fully arrived: a failed capture leaves the whole
// frame as it was.
int16_t CaptureGreyFrame(uint8_t* frame) {
  HeldPicture picture;
  if (!TakePicture(PictureFormat::Grey, picture)) return -1;
  for (int y = 0; y < kPictureSide; ++y)
    CopyRow(frame + kPictureSide * y, picture.pixels + picture.stride * y, picture.videoRange);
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
