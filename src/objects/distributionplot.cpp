// The distribution chart: bins as raised bars over a dotted grid, labelled on both axes.
#include "objects/distributionplot.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "services/furniture.h"
#include "services/imageframe.h"
#include "services/layout.h"

namespace zu {

namespace {

constexpr int kPlotColor = kDarkGreen;
constexpr int kGridColor = kGreen;

struct Area {
  int16_t left, top, right, bottom;
};

// The smallest label step that leaves at most five labels on the x axis.
int16_t LabelStep(int16_t bins) {
  int16_t step = 1;
  while (bins / step > 5) ++step;
  return step;
}

int16_t BinX(const Area& a, int32_t bin, int16_t bins) {
  return static_cast<int16_t>(a.left + bin * (a.right - a.left) / bins);
}

void XLabel(const Area& a, int16_t x, double value) {
  char text[24];
  std::snprintf(text, sizeof text, "%.3g", value);
  outtextxy(x - textwidth(text) / 2 - CharWidth, a.bottom + (3 * CharHeight) / 2, text);
}

void DrawXAxis(const Area& a, float lo, float hi, int16_t bins) {
  const int16_t step = LabelStep(bins);
  for (int16_t j = 0; j < bins / step; ++j) {
    const int16_t bin = static_cast<int16_t>(j * step);
    const int16_t x = BinX(a, bin, bins);
    setcolor(kGridColor);
    line(x, a.bottom + 6, x, j == 0 ? a.bottom + 1 : a.top);
    setcolor(TextColor);
    XLabel(a, x, lo + bin * (double(hi) - lo) / bins);
  }
  setcolor(kGridColor);
  line(a.right, a.bottom + 6, a.right, a.bottom + 1);
  setcolor(TextColor);
  XLabel(a, a.right, hi);
}

struct Grid {
  float unit;
  int16_t steps;
};

// A unit of 1, 2 or 5 times a power of ten that divides the largest bin into 4 to 40 steps.
// There is none for a bin that is not positive, nor for an infinite one (areas summed beyond
// the range of a 32-bit real), where the search would never end, nor for one so near the
// smallest 32-bit real that its unit underflows to 0.
bool FindGrid(float largest, Grid& grid) {
  if (!(largest > 0) || std::isinf(largest)) return false;
  float v = largest, u = 1;
  while (v > 40) {
    v /= 10;
    u *= 10;
  }
  while (v <= 4) {
    v *= 10;
    u /= 10;
  }
  if (v > 16) u *= 5;
  else if (v > 7) u *= 2;
  if (u == 0) return false;
  grid = {u, static_cast<int16_t>((largest - 0.01 * u) / u + 1)};
  return true;
}

void RemoveChars(char* at, size_t count) { std::memmove(at, at + count, std::strlen(at + count) + 1); }

// "%.4g" without the exponent's plus sign and leading zero: 1e+06 reads 1e6, 1e-05 reads 1e-5.
void ShortenLabel(char* text) {
  if (char* plus = std::strchr(text, '+')) RemoveChars(plus, plus[1] == '0' ? 2 : 1);
  if (char* minus = std::strchr(text, '-'); minus && minus[1] == '0') RemoveChars(minus + 1, 1);
}

void DrawYAxis(const Area& a, const Grid& g) {
  float value = 0;
  for (int16_t i = 0; i <= g.steps; ++i) {
    const int16_t y = static_cast<int16_t>(a.bottom - int32_t(i) * (a.bottom - a.top) / g.steps);
    setcolor(kGridColor);
    line(a.left - 6, y, (i == 0 || i == g.steps) ? a.left - 1 : a.right, y);
    char text[24];
    std::snprintf(text, sizeof text, "%.4g", value);
    ShortenLabel(text);
    setcolor(TextColor);
    outtextxy(a.left - textwidth(text) - 10, y - (CharHeight >> 1), text);
    value = static_cast<float>(double(value) + g.unit);
  }
}

void DrawBars(const Area& a, const float* bins, int16_t nb, double axisTop) {
  for (int16_t i = 0; i < nb; ++i) {
    if (!(bins[i] > 0)) continue;
    const int16_t x0 = BinX(a, i, nb), x1 = BinX(a, i + 1, nb);
    const int16_t yb =
        static_cast<int16_t>(a.bottom - double(a.bottom - a.top) * bins[i] / axisTop);
    if (a.bottom - yb <= 1) continue;
    setfillstyle(SOLID_FILL, FaceColor);
    bar(x0 + 2, yb + 1, x1 - 2, a.bottom - 1);
    Bevel(x0 + 1, yb, x1 - 1, a.bottom, LightColor, TextColor, 0);
  }
}

}  // namespace

void PlotDistribution(int16_t left, int16_t top, int16_t right, int16_t bottom, const float* bins,
                      float lo, float hi, int16_t nb) {
  if (nb < 2) nb = 2;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(left, top, right, bottom);
  const Area a{static_cast<int16_t>(left + 8 * CharWidth), static_cast<int16_t>(top + CharHeight),
               static_cast<int16_t>(right - 3 * CharWidth),
               static_cast<int16_t>(bottom - 4 * CharHeight)};
  setfillstyle(SOLID_FILL, kPlotColor);
  bar(a.left, a.top, a.right, a.bottom);
  setlinestyle(DOTTED_LINE, 0, 1);
  DrawXAxis(a, lo, hi, nb);
  float largest = bins[0];
  for (int16_t i = 1; i < nb; ++i)
    if (bins[i] > largest) largest = bins[i];
  Grid g;
  if (!FindGrid(largest, g)) {
    setlinestyle(SOLID_LINE, 0, 1);
    return;
  }
  DrawYAxis(a, g);
  setlinestyle(SOLID_LINE, 0, 1);
  Bevel(a.left - 2, a.top - 2, a.right + 2, a.bottom + 2, TextColor, LightColor, 0);
  DrawBars(a, bins, nb, double(g.steps) * g.unit);
}

}  // namespace zu
