// Placeholder until this module is built: defaults only.
#include "pointops/binaryplane.h"
namespace zu {
uint8_t* BinaryPlane = nullptr;
int16_t FrameBinarized = 0;
bool AllocBinaryPlane() { return false; }
void FreeBinaryPlane() {}
void PackBand(int16_t, uint8_t, uint8_t) {}
void UnpackBand(int16_t, uint8_t, uint8_t) {}
int16_t UnpackBinaryImage(int16_t) { return 1; }
}  // namespace zu
