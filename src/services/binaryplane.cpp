// The BinaryPlane: one bit a pixel, packed from and unpacked into the ImageFrame in bands.
#include "services/binaryplane.h"

#include <cstdint>

#include "platform/farheap.h"
#include "services/imageframe.h"

namespace zu {

// Thresholds grey pixels into a bit plane and expands the bits back into two grey values, 32 rows
// a call. AllocBinaryPlane must have succeeded before PackBand or UnpackBand runs, since neither
// checks the pointer; UnpackBinaryImage does check it, then walks the whole frame.
uint8_t* BinaryPlane = nullptr;
int16_t FrameBinarized = 0;

namespace {

constexpr uint32_t kPlaneBlockBytes = 32800;  // the plane and room for its 16-byte alignment
constexpr int kBandRows = 32;
void* planeBlock = nullptr;

}  // namespace

bool AllocBinaryPlane() {
  if (BinaryPlane != nullptr) return true;
  planeBlock = farmalloc(kPlaneBlockBytes);
  if (planeBlock == nullptr) return false;
  auto address = reinterpret_cast<uintptr_t>(planeBlock);
  // Rounds up to a multiple of 16: 0x1009 becomes 0x1010. planeBlock keeps the unrounded address,
  // which farfree needs.
  BinaryPlane = reinterpret_cast<uint8_t*>((address + 15) & ~uintptr_t{15});
  return true;
}

void FreeBinaryPlane() {
  farfree(planeBlock);
  planeBlock = nullptr;
  BinaryPlane = nullptr;
}

// Both bounds are inclusive, so low > high clears the band. firstRow may be at most 480.
void PackBand(int16_t firstRow, uint8_t low, uint8_t high) {
  for (int y = firstRow; y < firstRow + kBandRows; ++y) {
    const uint8_t* pixels = ImageFrame + kFrameSize * y;
    uint8_t* out = BinaryPlane + kPlaneRowBytes * y;
    for (int b = 0; b < kPlaneRowBytes; ++b, pixels += 8) {
      uint8_t bits = 0;
      // The first pixel is shifted furthest: if it alone is in range, the byte is 0x80.
      for (int k = 0; k < 8; ++k) bits = uint8_t(bits << 1) | (low <= pixels[k] && pixels[k] <= high);
      out[b] = bits;
    }
  }
}

void UnpackBand(int16_t firstRow, uint8_t clearValue, uint8_t setValue) {
  for (int y = firstRow; y < firstRow + kBandRows; ++y) {
    const uint8_t* in = BinaryPlane + kPlaneRowBytes * y;
    uint8_t* pixels = ImageFrame + kFrameSize * y;
    for (int b = 0; b < kPlaneRowBytes; ++b, pixels += 8)
      for (int k = 0; k < 8; ++k) pixels[k] = (in[b] >> (7 - k)) & 1 ? setValue : clearValue;
  }
}

int16_t UnpackBinaryImage(int16_t freePlane) {
  if (BinaryPlane == nullptr) return 1;
  for (int16_t row = 0; row < kFrameSize; row += kBandRows) UnpackBand(row, 0, 128);
  // Freed only after the last band has been read.
  if (freePlane != 0) FreeBinaryPlane();
  FrameBinarized = 1;
  return 0;
}

}  // namespace zu
