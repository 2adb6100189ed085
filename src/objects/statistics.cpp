// The statistics command: one feature over the ObjectBuffer, its mean, deviation and chart.
#include "objects/statistics.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "objects/distributionplot.h"
#include "objects/features.h"
#include "objects/objectdata.h"
#include "platform/cp866.h"
#include "platform/farheap.h"
#include "platform/graphics.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "services/settings.h"

namespace zu {

float HistogramBins[128];
MenuItem FeatureList[10] = {
    {FeatureNames[0], 0}, {FeatureNames[1], 0}, {FeatureNames[2], 0}, {FeatureNames[3], 0},
    {FeatureNames[4], 0}, {FeatureNames[5], 0}, {FeatureNames[6], 0}, {FeatureNames[7], 0},
    {FeatureNames[8], 0}, {nullptr, 0},
};

namespace {

// The values of one feature over the buffer: a buffer column, or a far-heap array of derived
// values that the caller gives back.
struct FeatureValues {
  const float* values;
  float* derived;
  float lo, hi;  // the limits range
};

bool DeriveValues(int16_t feature, int16_t n, FeatureValues& fv) {
  fv.derived = static_cast<float*>(farmalloc(uint32_t(n) * sizeof(float)));
  if (fv.derived == nullptr) return false;
  for (int16_t i = 0; i < n; ++i) {
    const float area = ObjectBuffer[2][i];
    fv.derived[i] = feature == kRadius ? BufferRadius(area) : ShapeFactor(ObjectBuffer[3][i], area);
  }
  fv.values = fv.derived;
  return true;
}

// The buffer column and the limits index of each feature that is stored as it is.
bool TakeValues(int16_t feature, int16_t n, FeatureValues& fv) {
  static constexpr int8_t kColumn[9] = {0, 1, 2, 3, 2, 3, 4, 5, 6};
  static constexpr int8_t kLimit[9] = {0, 1, 2, 3, 2, 7, 4, 5, 6};
  fv.values = ObjectBuffer[kColumn[feature]];
  fv.derived = nullptr;
  fv.lo = LimitMin[kLimit[feature]];
  fv.hi = LimitMax[kLimit[feature]];
  if (feature == kRadius) {
    fv.lo = BufferRadius(fv.lo);
    fv.hi = BufferRadius(fv.hi);
  }
  if (feature == kRadius || feature == kKForm) return DeriveValues(feature, n, fv);
  return true;
}

// The header with the feature's name and summary over the top of the image area; the chart
// takes the rest.
int16_t HeaderHeight() { return static_cast<int16_t>(6 * CharHeight); }

struct Summary {
  float mean, deviation, smallest, largest;
};

// Both sums are kept as 32-bit reals after each addition; the deviation is the sample form.
Summary Summarize(const float* values, int16_t n) {
  Summary s{};
  float sum = 0;
  for (int16_t i = 0; i < n; ++i) sum = static_cast<float>(double(sum) + values[i]);
  s.mean = static_cast<float>(double(sum) / n);
  float squares = 0;
  for (int16_t i = 0; i < n; ++i) {
    const double offset = double(values[i]) - s.mean;
    squares = static_cast<float>(squares + offset * offset);
  }
  s.deviation = static_cast<float>(std::sqrt(double(squares) / (n - 1)));
  s.smallest = s.largest = values[0];
  for (int16_t i = 1; i < n; ++i) {
    if (values[i] < s.smallest) s.smallest = values[i];
    else if (values[i] > s.largest) s.largest = values[i];
  }
  return s;
}

int16_t BinOf(float value, float low, float high, int16_t bins) {
  const double position = bins * (double(value) - low) / (double(high) - low);
  if (!(position >= 1)) return 0;  // also what truncation gives between -1 and 1
  if (position >= bins) return static_cast<int16_t>(bins - 1);
  return static_cast<int16_t>(position);
}

// Counts (or sums the areas of) the objects in each bin. Two bins are always cleared, because
// the chart draws at least two; with no bin at all nothing is counted.
void SortIntoBins(const float* values, int16_t n, float low, float high) {
  const int16_t cleared = HstDim < 2 ? 2 : HstDim;
  for (int16_t i = 0; i < cleared; ++i) HistogramBins[i] = 0;
  if (HstDim < 1) return;
  for (int16_t i = 0; i < n; ++i) {
    const int16_t k = BinOf(values[i], low, high, HstDim);
    const float weight = ArHst != 0 ? ObjectBuffer[2][i] : 1.0f;
    HistogramBins[k] = static_cast<float>(double(HistogramBins[k]) + weight);
  }
}

void DrawHeader(int16_t feature, int16_t n, const Summary& s) {
  const int16_t cw = CharWidth, ch = CharHeight;
  const Rect& a = ImageArea;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(a.left + 2, a.top + 2, a.right - 2, a.top + HeaderHeight());
  Bevel(a.left, a.top, a.right, a.bottom, LightColor, ShadowColor, 1);
  setcolor(TextColor);
  const int16_t left = a.left + 8 * cw;
  outtextxy(left, a.top + 2 * ch, ArHst == 0 ? "Frequence of" : "Areas of");
  outtextxy(left, a.top + 4 * ch, (std::string(FeatureNames[feature]) + " ranges").c_str());
  const int16_t x = ((a.left + a.right) >> 1) - 8 * cw;
  char text[80];
  std::snprintf(text, sizeof text, "Объектов = %d  Измерений = %d"_cp, n, ImageCount);
  outtextxy(x, a.top + 2 * ch, text);
  std::snprintf(text, sizeof text, "Среднее = %.4g  С.К.О.= %.4g"_cp, s.mean, s.deviation);
  outtextxy(x, a.top + 4 * ch, text);
}

}  // namespace

int16_t ChooseFeature(MenuItem* list) {
  RedisplayPending = 0;
  const int16_t lh = (3 * CharHeight) >> 1;
  constexpr int16_t kListWidth = 100;
  const int16_t x0 = static_cast<int16_t>((getmaxx() + 1 - kListWidth) >> 1);
  const int16_t x1 = x0 + kListWidth - 1;
  const int16_t y0 = static_cast<int16_t>((getmaxy() >> 1) - 8 * lh - 8);
  const int16_t y1 = static_cast<int16_t>(y0 + 18 * lh + 7);
  const int16_t parkedTop = static_cast<int16_t>(getmaxy() + 1);
  MoveScreenRect(x0, y0, x1, y1, x0, parkedTop);
  Panel(x0, y0, x1, y1, 0);
  int16_t choice;
  // Only a choice or Esc ends the list; the keys that leave a menu are ignored here.
  do {
    choice = Menu(x0 + 8, y0 + 8, x1 - 8, y1 - 8, list, kMenuColumn, kMenuDrawAndRun);
  } while (choice < -1);
  MoveScreenRect(x0, parkedTop, x1, parkedTop + (y1 - y0), x0, y0);
  return choice;
}

void FeatureStatistics() {
  int32_t total = int32_t(CommittedCount) + AcceptedCount;
  if (total < 2) return;
  if (HstDim > 128) HstDim = 128;
  if (total > BufNmb) total = BufNmb;
  // A buffer of fewer than two rows holds fewer than two objects, whatever was accepted: no
  // deviation can be given, and a buffer of none has no value to start the range from.
  if (total < 2) return;
  const int16_t n = static_cast<int16_t>(total);
  HelpContext = kStatisticsHelp;
  const int16_t feature = ChooseFeature(FeatureList);
  if (feature < 0) return;
  FeatureValues fv;
  if (!TakeValues(feature, n, fv)) {
    MessageBox("Not free memory");
    return;
  }
  const Summary s = Summarize(fv.values, n);
  FeatureList[9].index = feature;
  float low = s.smallest, high = s.largest;
  if ((double(s.largest) - s.smallest) * HstFct > double(fv.hi) - fv.lo) {
    low = fv.lo;
    high = fv.hi;
  }
  if (double(high) - low < 1e-5) {
    low = static_cast<float>(low - 0.001);
    high = static_cast<float>(high + 0.001);
  }
  SortIntoBins(fv.values, n, low, high);
  farfree(fv.derived);
  DrawHeader(feature, n, s);
  const Rect& a = ImageArea;
  PlotDistribution(a.left + 3, a.top + HeaderHeight(), a.right - 3, a.bottom - 3, HistogramBins,
                   low, high, HstDim);
}

}  // namespace zu
