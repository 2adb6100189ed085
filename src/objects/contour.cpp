// The outline tracer: the left-hand rule from pixel to pixel of a 4-connected region.
#include "objects/contour.h"

#include <algorithm>

#include "objects/objectdata.h"
#include "platform/ipx.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "services/workwindow.h"

namespace zu {

namespace {

// Tries in the order a left turn takes them: one step left of a direction is the next entry.
enum Try { kUp, kLeft, kDown, kRight };
constexpr int kDx[4] = {0, -1, 0, 1};
constexpr int kDy[4] = {-1, 0, 1, 0};

int TurnLeft(int heading) { return (heading + 1) & 3; }
int TurnRight(int heading) { return (heading + 3) & 3; }

// Outside the frame reads as no level at all, so that an outline whose border was painted
// over since cannot lead the tracer out of the frame.
int Level(int x, int y) {
  if (x < 0 || x >= kFrameSize || y < 0 || y >= kFrameSize) return -1;
  return ImageFrame[kFrameSize * y + x];
}

// A try that runs into the window's border row or column counts for BorderCount.
bool AtBorder(int heading, int x, int y) {
  switch (heading) {
    case kUp: return y == WorkWindow.top;
    case kLeft: return x == WorkWindow.left;
    case kDown: return y == WorkWindow.bottom;
    default: return x == WorkWindow.right;
  }
}

// Appends point number `points`; points beyond the block's end are counted but not stored.
void AddPoint(int32_t& points, int x, int y) {
  if (2 * points + 2 <= ContourCapacity) {
    ContourPoints[2 * points] = static_cast<int16_t>(x);
    ContourPoints[2 * points + 1] = static_cast<int16_t>(y);
  }
  ++points;
}

}  // namespace

int16_t TraceContour(int16_t x0, int16_t y0, int16_t k) {
  SeedX[k] = x0;
  SeedY[k] = y0;
  int level = Level(x0, y0);
  // The points kept: the seed, then the positions after moves 3, 6, 9, … with the virtual
  // first move counted.
  int32_t points = 0;
  AddPoint(points, x0, y0);
  int16_t border = 0;

  // The virtual first move out of the seed; the left neighbour is never looked at, since the
  // scan comes from that side.
  int firstMove = -1;
  if (Level(x0, y0 - 1) == level) firstMove = kUp;
  else if (Level(x0 + 1, y0) == level) firstMove = kRight;
  else if (Level(x0, y0 + 1) == level) firstMove = kDown;

  if (firstMove >= 0) {
    int startX = x0 + kDx[firstMove], startY = y0 + kDy[firstMove];
    int x = startX, y = startY;
    int heading = TurnLeft(firstMove);
    int countdown = 2;
    uint32_t steps = 0;
    for (;;) {
      IpxWorkStep(steps);
      int nx = x + kDx[heading], ny = y + kDy[heading];
      if (Level(nx, ny) != level) {
        if (AtBorder(heading, nx, ny)) ++border;
        heading = TurnRight(heading);
        continue;
      }
      x = nx;
      y = ny;
      if (--countdown == 0) {
        AddPoint(points, x, y);
        countdown = 3;
      }
      if (heading == firstMove && x == startX && y == startY) break;
      heading = TurnLeft(heading);
    }
  }

  ContourPointCount = std::min(2 * points, ContourCapacity);
  if (points < MinObj) return 0;
  BorderCount[k] = border;
  return 1;
}

}  // namespace zu
