// The object tables of the last image, the ObjectBuffer over all images, their counters and
// the outline points of the current trace.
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

// Rows the columns were allocated with. ObjNmb and BufNmb may be edited later in the run, so
// whoever writes a row checks against these, not against the settings.
extern int16_t LastImageRows, ObjectBufferRows;

// Allocates the fourteen columns (ObjNmb rows, at most kMaxObjects, and BufNmb rows); on
// failure frees what it had taken and returns false. Does not touch TablesReady.
[[nodiscard]] bool AllocObjectTables();
// Rows of the LastImageTable that may be filled now: ObjNmb, taken as kMaxObjects above it,
// and never more than were allocated.
int16_t LastImageLimit();

extern int16_t* ContourPoints;     // x, y pairs
extern int32_t ContourPointCount;  // number of 16-bit values stored by the last trace
extern int32_t ContourCapacity;    // number of 16-bit values ContourPoints holds

// Takes ContourPoints from the far heap, sized for the longest outline an object inside the
// current WorkWindow can have with the pixels it holds now; false when the memory cannot be had.
[[nodiscard]] bool AllocContourPoints();
void FreeContourPoints();

}  // namespace zu
