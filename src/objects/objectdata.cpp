// The object tables, their counters and the outline point block.
#include "objects/objectdata.h"

#include <algorithm>

#include "platform/farheap.h"
#include "platform/ipx.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "services/workwindow.h"

namespace zu {

float* LastImageTable[7];
float* ObjectBuffer[7];
int16_t SeedX[kMaxObjects], SeedY[kMaxObjects], BorderCount[kMaxObjects];
uint8_t ObjectState[kMaxObjects];
int16_t FoundCount = 0, AcceptedCount = 0, CommittedCount = 0, ImageCount = 0, TablesReady = 0;
int16_t LastImageRows = 0, ObjectBufferRows = 0;

int16_t* ContourPoints = nullptr;
int32_t ContourPointCount = 0;
int32_t ContourCapacity = 0;

namespace {

int16_t ClampRows(int16_t rows, int16_t most) { return std::clamp<int16_t>(rows, 0, most); }

void FreeColumns(float** columns) {
  for (int column = 0; column < 7; ++column) {
    farfree(columns[column]);
    columns[column] = nullptr;
  }
}

// A zero-row setting still gets one entry per column, so that it reads as an empty table and
// not as a lack of memory.
bool AllocColumns(float** columns, int16_t rows) {
  uint32_t bytes = 4u * static_cast<uint32_t>(std::max<int16_t>(rows, 1));
  for (int column = 0; column < 7; ++column) {
    columns[column] = static_cast<float*>(farmalloc(bytes));
    if (!columns[column]) return false;
  }
  return true;
}

}  // namespace

bool AllocObjectTables() {
  int16_t tableRows = ClampRows(ObjNmb, kMaxObjects);
  int16_t bufferRows = ClampRows(BufNmb, INT16_MAX);
  if (!AllocColumns(LastImageTable, tableRows) || !AllocColumns(ObjectBuffer, bufferRows)) {
    FreeColumns(LastImageTable);
    FreeColumns(ObjectBuffer);
    return false;
  }
  LastImageRows = tableRows;
  ObjectBufferRows = bufferRows;
  return true;
}

int16_t LastImageLimit() { return std::min(ClampRows(ObjNmb, kMaxObjects), LastImageRows); }

namespace {

// The pixels inside the painted border that may belong to an object: any not of BgrLvl.
int32_t ObjectPixelsInWindow() {
  int32_t count = 0;
  for (int y = WorkWindow.top + 1; y < WorkWindow.bottom; ++y) {
    IpxWorkPoint();
    for (int x = WorkWindow.left + 1; x < WorkWindow.right; ++x)
      count += ImageFrame[kFrameSize * y + x] != BgrLvl;
  }
  return count;
}

}  // namespace

// An outline walks round the outside of its object once: a step between two pixels of the
// object is taken in both directions only where the object hangs together by that step alone,
// so an object of n pixels is walked in at most 2 · (n − 1) moves, and no object of the window
// has more pixels than the window holds apart from the background. The walk makes one move
// more counting the virtual first one, and keeps the seed and one point in three. Sized so, a
// large window needs a large block only when it holds large objects.
bool AllocContourPoints() {
  const int32_t pixels = ObjectPixelsInWindow();
  const int32_t steps = pixels > 0 ? 2 * (pixels - 1) : 0;
  const int32_t values = 2 * (1 + (steps + 1) / 3);
  ContourPoints = static_cast<int16_t*>(farmalloc(2u * static_cast<uint32_t>(values)));
  ContourCapacity = ContourPoints ? values : 0;
  ContourPointCount = 0;
  return ContourPoints != nullptr;
}

void FreeContourPoints() {
  farfree(ContourPoints);
  ContourPoints = nullptr;
  ContourCapacity = 0;
}

}  // namespace zu
