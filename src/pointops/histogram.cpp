// The sampled histogram of the WorkWindow, its bars in the info panel, and the panel's frame.
#include "pointops/histogram.h"

#include <algorithm>

#include "services/furniture.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"

namespace zu {

uint16_t WindowHistogram[256];

uint16_t ComputeWindowHistogram(uint16_t* counters) {
  std::fill(counters, counters + 256, uint16_t{0});
  const Rect& w = WorkWindow;
  // One pixel in 16 on a grid anchored at the top-left corner; the last column and row are
  // never sampled. Rows outermost only for the cache: the counts do not depend on the order.
  for (int y = w.top; y < w.bottom; y += 4) {
    const uint8_t* row = ImageFrame + kFrameSize * y;
    for (int x = w.left; x < w.right; x += 4) ++counters[row[x]];
  }
  return *std::max_element(counters, counters + 256);
}

int16_t HistogramX(int16_t level) {
  const Rect& p = InfoPanelRect;
  return static_cast<int16_t>(p.left + ((int32_t(p.right - p.left - 1) * level) >> 8) + 1);
}

void DrawHistogram(const uint16_t* counters, uint16_t largest) {
  const Rect& p = InfoPanelRect;
  const int16_t base = p.bottom - 1;
  moveto(p.left + 1, base);
  for (int16_t i = 0; i < 256; ++i) {
    const int16_t x = HistogramX(i);
    // Without samples every bar has height 0.
    const int16_t y = largest == 0 ? base
                                   : static_cast<int16_t>(
                                         base - int32_t(p.bottom - p.top - 1) * counters[i] / largest);
    setcolor(GreyLut[i]);
    line(x, base, x, y);
    line(x + 1, base, x + 1, y);
    setcolor(FaceColor);
    lineto(x, y);
  }
}

void ClearInfoPanel() {
  const Rect& p = InfoPanelRect;
  setfillstyle(EMPTY_FILL, 0);
  bar(p.left, p.top, p.right, p.bottom);
  setcolor(HighlightColor);
  rectangle(p.left, p.top, p.right, p.bottom);
}

void DrawInfoStrip() {
  const Rect& p = InfoPanelRect;
  setfillstyle(SOLID_FILL, FaceColor);
  const Rect& s = StatusPanel;
  bar(p.left, s.top, s.right, p.top - 1);
  Bevel(p.left, s.top, s.right, p.top - 1, LightColor, ShadowColor, 1);
}

void CloseInfoPanel() {
  const Rect& w = WorkWindow;
  settextjustify(LEFT_TEXT, TOP_TEXT);
  ShowWindowStatus(w.left, w.top, w.right - w.left + 1, w.bottom - w.top + 1, kWholeStatus);
  const Rect& p = InfoPanelRect;
  setfillstyle(EMPTY_FILL, 0);
  bar(p.left, p.top, p.right, p.bottom);
}

}  // namespace zu
