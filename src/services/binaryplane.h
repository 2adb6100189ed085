// The BinaryPlane (512 × 512 bits, 64 bytes a row, leftmost pixel in the top bit) and its
// packing from and unpacking into the ImageFrame.
#pragma once

#include <cstdint>

#include "services/imageframe.h"

namespace zu {

inline constexpr int kPlaneRowBytes = kFrameSize / 8;

extern uint8_t* BinaryPlane;     // nullptr while none exists
extern int16_t FrameBinarized;   // 1 while the frame holds an unpacked plane (0 and 128)

[[nodiscard]] bool AllocBinaryPlane();         // true when a plane exists afterwards
void FreeBinaryPlane();
void PackBand(int16_t firstRow, uint8_t low, uint8_t high);
void UnpackBand(int16_t firstRow, uint8_t clearValue, uint8_t setValue);
int16_t UnpackBinaryImage(int16_t freePlane);  // 1 when no plane exists, else 0

}  // namespace zu
