// What the object view draws: the cursor cross, an object's outline and the feature panel.
#include "objects/viewdrawing.h"

#include <cstdio>

#include "objects/contour.h"
#include "objects/features.h"
#include "objects/objectdata.h"
#include "platform/graphics.h"
#include "services/furniture.h"
#include "services/layout.h"
#include "services/workwindow.h"

namespace zu {

namespace {

struct ScreenPoint {
  int16_t x, y;
};

ScreenPoint ScreenPointOf(int16_t x, int16_t y) { return {ScreenColumnOf(x), ScreenRowOf(y)}; }

// Coordinates alternate x, y in ContourPoints, so point 3 is at indices 6 and 7.
ScreenPoint ContourPointOnScreen(int32_t i) {
  return ScreenPointOf(ContourPoints[2 * i], ContourPoints[2 * i + 1]);
}

}  // namespace

void DrawCursor(int16_t x, int16_t y) {
  // The arms are added after the conversion, so they reach 3 screen pixels whatever the mapping
  // does.
  const ScreenPoint p = ScreenPointOf(x, y);
  line(p.x - 3, p.y, p.x + 3, p.y);
  line(p.x, p.y - 3, p.x, p.y + 3);
}

void DrawOutline(int16_t k) {
  // The trace has to come first, because the count and points read below are its result.
  // ContourPointCount counts coordinates, two to a point.
  TraceContour(SeedX[k], SeedY[k], k);
  const int32_t points = ContourPointCount / 2;
  // With no points, the last one would be read at index -1.
  if (points == 0) return;
  const ScreenPoint last = ContourPointOnScreen(points - 1);
  moveto(last.x, last.y);
  for (int32_t i = points - 2; i >= 0; --i) {
    const ScreenPoint p = ContourPointOnScreen(i);
    lineto(p.x, p.y);
  }
}

// Leaves the current colour as it found it: the view draws its cross and outlines in between.
void ShowFeatures(int16_t k) {
  const Rect& r = InfoPanelRect;
  const int16_t valueX = (r.left + r.right + 8) >> 1;
  auto rowY = [&](int16_t i) {
    // Rows lie on tenths of the panel height, with the text centred on them: top 100, bottom 300
    // and CharHeight 16 put row 0 at 112.
    return static_cast<int16_t>((i + 1) * (r.bottom - r.top) / 10 + r.top - (CharHeight >> 1));
  };
  const int savedColor = getcolor();
  // A negative k has to come first: later calls repaint only the value column and rely on the
  // names already being there.
  if (k < 0) {
    Panel(r.left, r.top, r.right, r.bottom, 0);
    setcolor(TextColor);
    for (int16_t i = 0; i < kFeatureCount; ++i) outtextxy(r.left + 12, rowY(i), FeatureNames[i]);
  } else {
    setfillstyle(SOLID_FILL, FaceColor);
    bar(valueX, r.top + 4, r.right - 4, r.bottom - 4);
    float values[kFeatureCount];
    ViewFeatures(k, values);
    setcolor(TextColor);
    for (int16_t i = 0; i < kFeatureCount; ++i) {
      char text[24];
      std::snprintf(text, sizeof text, "%.4g", values[i]);
      outtextxy(valueX, rowY(i), text);
    }
  }
  setcolor(savedColor);
}

}  // namespace zu
