// The object tables of the last image, the ObjectBuffer over all images, and their counters.
#pragma once

#include <cstdint>

namespace zu {

inline constexpr int kMaxObjects = 2048;

// Seven columns each: 0 x, 1 y (upward), 2 area, 3 perimeter, 4 direction, 5 small axis,
// 6 large axis. LastImageTable in pixel units (direction in radians), ObjectBuffer in world
// units (direction in degrees).
extern float* LastImageTable[7];
extern float* ObjectBuffer[7];
extern int16_t SeedX[kMaxObjects], SeedY[kMaxObjects], BorderCount[kMaxObjects];
extern uint8_t ObjectState[kMaxObjects];

enum ObjectStateValue : uint8_t {
  kAccepted = 1, kAcceptedBufferFull = 2, kRejected = 4,
  kAcceptedMarked = 8, kAcceptedBufferFullMarked = 16, kRejectedMarked = 32,
};

extern int16_t FoundCount, AcceptedCount, CommittedCount, ImageCount, TablesReady;

extern int16_t* ContourPoints;   // x, y pairs
extern int16_t ContourPointCount;  // number of 16-bit values stored by the last trace
extern int32_t ContourCapacity;    // number of 16-bit values ContourPoints holds

}  // namespace zu
