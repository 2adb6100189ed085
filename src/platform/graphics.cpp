// The surface, the mode, the drawing state and the pixel, bar, rectangle and line calls.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/surface.h"

namespace zu {

namespace surface {

uint8_t pixels[kSurfaceHeight][kScreenWidth];
DrawingState state;
static bool changed = false;
static bool inGraphicsMode = false;

void Touch(long top, long bottom) {
  if (top <= bottom && top < kScreenHeight && bottom >= 0) changed = true;
}

}  // namespace surface

using surface::pixels;
using surface::state;

bool EnterGraphicsMode(std::string& reason) {
  if (!CurrentBackend().OpenMode(reason)) return false;
  surface::LoadDefaultPalette();
  std::memset(pixels, 0, sizeof pixels);
  state = surface::DrawingState{};
  surface::inGraphicsMode = true;
  surface::changed = true;
  return true;
}

void restorecrtmode() {
  if (!surface::inGraphicsMode) return;
  CurrentBackend().CloseMode();
  surface::inGraphicsMode = false;
}

bool InGraphicsMode() { return surface::inGraphicsMode; }

int getmaxx() { return kScreenWidth - 1; }
int getmaxy() { return kScreenHeight - 1; }

void setcolor(int color) { state.color = static_cast<uint8_t>(color); }
int getcolor() { return state.color; }

void setfillstyle(int pattern, int color) {
  // The empty pattern paints the background, which is index 0 on this surface.
  state.fillColor = pattern == EMPTY_FILL ? 0 : static_cast<uint8_t>(color);
}

void setlinestyle(int style, unsigned, int) {
  state.linePattern = style == DOTTED_LINE ? 0xCCCC : 0xFFFF;
}

void setwritemode(int mode) { state.writeMode = mode == XOR_PUT ? XOR_PUT : COPY_PUT; }
int getwritemode() { return state.writeMode; }

void putpixel(int x, int y, int color) {
  if (!surface::Inside(x, y)) return;
  pixels[y][x] = static_cast<uint8_t>(color);
  surface::Touch(y, y);
}

int getpixel(int x, int y) { return surface::Inside(x, y) ? pixels[y][x] : 0; }

namespace {

// A row of a bar in eight-byte stores: the rows of dialogs are short, and a string instruction
// takes longer to start than they take to fill.
void FillRow(uint8_t* row, int width, uint8_t color) {
  const uint64_t eight = 0x0101010101010101ull * color;
  int x = 0;
  for (; x + 8 <= width; x += 8) std::memcpy(row + x, &eight, sizeof eight);
  for (; x < width; ++x) row[x] = color;
}

}  // namespace

void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right >= kScreenWidth) right = kScreenWidth - 1;
  if (bottom >= kSurfaceHeight) bottom = kSurfaceHeight - 1;
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) FillRow(&pixels[y][left], right - left + 1, state.fillColor);
  surface::Touch(top, bottom);
}

namespace {

struct LineWalk {
  long x, y, dx, dy, sx, sy, skipFirst, skipLast;
};

// Bresenham along the walk, both ends included: every step moves along the major axis, and
// along the minor one when the error has run out. kChecked: some pixel may be left out (the
// pattern, the skipped ends, the edge of the surface); otherwise every pixel is drawn, and the
// walk goes by pointer.
template <bool kChecked, bool kExclusiveOr>
void Walk(const LineWalk& walk, uint8_t color, unsigned pattern) {
  // Local copies: a byte store may alias anything, and would make the compiler load the walk
  // again for every pixel.
  const bool xMajor = walk.dx > walk.dy;
  const long major = xMajor ? walk.dx : walk.dy, minor = xMajor ? walk.dy : walk.dx;
  const long majorX = xMajor ? walk.sx : 0, majorY = xMajor ? 0 : walk.sy;
  const long minorX = xMajor ? 0 : walk.sx, minorY = xMajor ? walk.sy : 0;
  const long skipFirst = walk.skipFirst, lastDrawn = major - walk.skipLast;
  long x = walk.x, y = walk.y;
  long error = major / 2;
  uint8_t* pixel = kChecked ? nullptr : &pixels[y][x];
  const long majorDelta = majorY * kScreenWidth + majorX, minorDelta = minorY * kScreenWidth + minorX;
  for (long step = 0; step <= major; ++step) {
    if constexpr (kChecked) {
      if (step >= skipFirst && step <= lastDrawn && (pattern & (0x8000u >> (step & 15))) &&
          surface::Inside(x, y)) {
        uint8_t& p = pixels[y][x];
        p = kExclusiveOr ? static_cast<uint8_t>(p ^ color) : color;
      }
      x += majorX;
      y += majorY;
    } else {
      *pixel = kExclusiveOr ? static_cast<uint8_t>(*pixel ^ color) : color;
      pixel += majorDelta;
    }
    const long previous = error;
    error -= minor;
    if (previous < minor) {
      error += major;
      if constexpr (kChecked) {
        x += minorX;
        y += minorY;
      } else {
        pixel += minorDelta;
      }
    }
  }
}

// A line from (x1, y1) to (x2, y2), both ends included, in the current colour, pattern and
// write mode; pixels whose place along the line is below `skipFirst` or above the last −
// `skipLast` are left out (the corners of a rectangle, which its horizontal edges draw).
void DrawLine(long x1, long y1, long x2, long y2, long skipFirst = 0, long skipLast = 0) {
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kScreenWidth && x2 >= kScreenWidth) ||
      (y1 >= kSurfaceHeight && y2 >= kSurfaceHeight))
    return;
  const long dx = std::labs(x2 - x1), dy = std::labs(y2 - y1);
  const LineWalk walk{x1, y1, dx, dy, x1 <= x2 ? 1 : -1, y1 <= y2 ? 1 : -1, skipFirst, skipLast};
  const bool checked = !surface::Inside(x1, y1) || !surface::Inside(x2, y2) ||
                       state.linePattern != 0xFFFF || skipFirst != 0 || skipLast != 0;
  const bool exclusiveOr = state.writeMode == XOR_PUT;
  if (checked)
    (exclusiveOr ? Walk<true, true> : Walk<true, false>)(walk, state.color, state.linePattern);
  else
    (exclusiveOr ? Walk<false, true> : Walk<false, false>)(walk, state.color, state.linePattern);
  surface::Touch(std::min(y1, y2), std::max(y1, y2));
}

}  // namespace

void line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2); }

void rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Every pixel of the outline is drawn once, so that an exclusive-or rectangle has its
  // corners in the same colour as its edges.
  DrawLine(left, top, right, top);
  if (bottom != top) DrawLine(left, bottom, right, bottom);
  DrawLine(left, top, left, bottom, 1, 1);
  if (right != left) DrawLine(right, top, right, bottom, 1, 1);
}

void moveto(int x, int y) {
  state.x = x;
  state.y = y;
}

void lineto(int x, int y) {
  DrawLine(state.x, state.y, x, y);
  moveto(x, y);
}

int getx() { return state.x; }
int gety() { return state.y; }

uint8_t* SurfacePixels() { return &pixels[0][0]; }
bool ScreenChanged() { return surface::changed; }
void ClearScreenChanged() { surface::changed = false; }

}  // namespace zu
