// Bevels, panels, the row-by-row screen move, the dialog face, the plain pen and saved rectangles.
#include "services/furniture.h"

#include <cstdint>

#include "platform/farheap.h"
#include "services/imageframe.h"
#include "services/layout.h"

namespace zu {

void Bevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t lit, int16_t shaded,
           int16_t outline) {
  if (outline != 0) {
    // The black outline leaves the corner pixels alone, which rounds the box off a little.
    setcolor(kBlack);
    line(x1 + 1, y1, x2 - 1, y1);
    line(x1 + 1, y2, x2 - 1, y2);
    line(x1, y1 + 1, x1, y2 - 1);
    line(x2, y1 + 1, x2, y2 - 1);
    ++x1, ++y1, --x2, --y2;
  }
  setcolor(lit);
  moveto(x2, y1);
  lineto(x1, y1);
  lineto(x1, y2);
  setcolor(shaded);
  lineto(x2, y2);
  lineto(x2, y1 + 1);
  setcolor(lit);
  moveto(x2 - 1, y1 + 1);
  lineto(x1 + 1, y1 + 1);
  lineto(x1 + 1, y2 - 1);
  setcolor(shaded);
  lineto(x2 - 1, y2 - 1);
  lineto(x2 - 1, y1 + 2);
}

void FaceBar(int left, int top, int right, int bottom) {
  setfillstyle(SOLID_FILL, FaceColor);
  bar(left, top, right, bottom);
}

void Panel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t raised) {
  if (raised != 0) {
    FaceBar(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    Bevel(x1, y1, x2, y2, LightColor, ShadowColor, 0);
    Bevel(x1 + 5, y1 + 8, x2 - 5, y2 - 8, ShadowColor, LightColor, 0);
    return;
  }
  FaceBar(x1 + 4, y1 + 4, x2 - 4, y2 - 4);
  setcolor(ShadowColor);
  rectangle(x1 + 2, y1 + 2, x2, y2);
  rectangle(x1 + 3, y1 + 3, x2 - 1, y2 - 1);
  setcolor(LightColor);
  rectangle(x1, y1, x2 - 2, y2 - 2);
  rectangle(x1 + 1, y1 + 1, x2 - 3, y2 - 3);
}

void MoveScreenRect(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2, int16_t dx, int16_t dy) {
  // Whole pixel pairs: the copy works on even-aligned spans of columns.
  sx1 &= ~1;
  dx &= ~1;
  sx2 |= 1;
  alignas(4) uint8_t row[1300];
  if (sx2 < sx1 || sy2 < sy1 || imagesize(sx1, 0, sx2, 0) > sizeof row) return;
  const int rows = sy2 - sy1 + 1;
  // Moving up, copy from the top; moving down, from the bottom: an overlapping move then never
  // overwrites a row before it has been read.
  for (int k = 0; k < rows; ++k) {
    const int i = dy < sy1 ? k : rows - 1 - k;
    getimage(sx1, sy1 + i, sx2, sy1 + i, row);
    putimage(dx, dy + i, row, COPY_PUT);
  }
}

SavedPen TakePlainPen() {
  SavedPen pen{getcolor(), getwritemode(), LEFT_TEXT, TOP_TEXT};
  gettextjustify(pen.horizontal, pen.vertical);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setwritemode(COPY_PUT);
  return pen;
}

void GiveBackPen(const SavedPen& pen) {
  settextjustify(pen.horizontal, pen.vertical);
  setwritemode(pen.writeMode);
  setcolor(pen.color);
}

void* SaveScreenRect(const Rect& r) {
  void* copy = farmalloc(imagesize(r.left, r.top, r.right, r.bottom));
  if (copy != nullptr) getimage(r.left, r.top, r.right, r.bottom, copy);
  return copy;
}

void RestoreScreenRect(const Rect& r, void* copy) {
  if (copy == nullptr) return;
  putimage(r.left, r.top, copy, COPY_PUT);
  farfree(copy);
}

}  // namespace zu
