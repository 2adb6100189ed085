// The contrast command: a window of grey levels stretched over the grey ramp of the display,
// moved live by keys and mouse. Only GreyLut changes, never the frame.
#include "pointops/contrast.h"

#include <cstdio>

#include "platform/cp866.h"
#include "platform/graphics.h"
#include "pointops/histogram.h"
#include "shell/help.h"
#include "shell/imageframe.h"
#include "shell/keys.h"
#include "shell/workwindow.h"
#include "ui/layout.h"

namespace zu {

int16_t ContrastLow = 0, ContrastHigh = 255;

void BuildContrastLut(int16_t low, int16_t high) {
  for (int16_t level = 0; level < 256; ++level) {
    if (level < low)
      GreyLut[level] = 64;
    else if (level < high)
      GreyLut[level] = static_cast<uint8_t>(64 + int16_t((level - low) * 64) / int16_t(high - low));
    else
      GreyLut[level] = 127;
  }
}

namespace {

struct LevelStep {
  int16_t key, high, low;
};
constexpr LevelStep kSteps[] = {{71, -16, -16}, {72, -1, 1},  {73, -8, 8},  {75, -1, -1},
                                {77, 1, 1},     {79, 16, 16}, {80, 1, -1}, {81, 8, -8}};

void WriteLevels() {
  const int16_t x = (InfoPanelRect.left + InfoPanelRect.right) >> 1;
  char text[40];
  setcolor(TextColor);
  std::snprintf(text, sizeof text, "Яркость %d"_cp, ContrastLow);
  outtextxy(x, CharHeight, text);
  std::snprintf(text, sizeof text, "Усиление %3.2f"_cp, (ContrastHigh - ContrastLow) / 255.0);
  outtextxy(x, 2 * CharHeight + (CharHeight >> 1), text);
}

void DrawMarker(int16_t high, int16_t low, int color) {
  setcolor(color);
  rectangle(HistogramX(high), InfoPanelRect.top + 2, HistogramX(low), InfoPanelRect.bottom - 2);
}

int16_t ReadKey() {
  int16_t key = 1;  // no key has this code
  if (GetKey(1) != 0) key = GetKey(0);
  if (PollMouse(0) != 0) key = 27;
  return key;
}

void ApplyKey(int16_t key) {
  if (key == 59) ShowHelp(39);
  for (const LevelStep& step : kSteps) {
    if (step.key != key) continue;
    ContrastHigh += step.high;
    ContrastLow += step.low;
  }
}

// Sideways motion shifts both levels, vertical motion widens or narrows the range; the
// remainders below one step are carried.
void ApplyMouse() {
  const int16_t sideways = MouseDX, vertical = MouseDY;
  ContrastHigh += (sideways >> 1) + (vertical >> 2);
  ContrastLow += (sideways >> 1) - (vertical >> 2);
  MouseDX = sideways & 1;
  MouseDY = vertical & 3;
}

// Each level on its own first, then crossed levels meet in the middle.
void ClampLevels() {
  if (ContrastLow < 0) ContrastLow = 0;
  if (ContrastHigh < 0) ContrastHigh = 0;
  if (ContrastHigh > 255) ContrastHigh = 255;
  if (ContrastLow > 255) ContrastLow = 255;
  if (ContrastLow > ContrastHigh) ContrastLow = ContrastHigh = (ContrastHigh + ContrastLow) / 2;
}

}  // namespace

void ContrastCommand() {
  const Rect& panel = InfoPanelRect;
  const Rect& w = WorkWindow;
  MouseDX = MouseDY = 0;
  int16_t previousHigh = 0, previousLow = ContrastLow;
  ClearInfoPanel();
  const uint16_t largest = ComputeWindowHistogram(WindowHistogram);
  DrawInfoStrip();
  settextjustify(CENTER_TEXT, TOP_TEXT);
  WriteLevels();

  int16_t key;
  do {
    key = ReadKey();
    if (key == 13 || key == 32) key = 27;
    ApplyKey(key);
    ApplyMouse();
    ClampLevels();
    if (ContrastHigh != previousHigh || ContrastLow != previousLow) {
      RedisplayPending = 8;
      DrawMarker(previousHigh, previousLow, 0);
      BuildContrastLut(ContrastLow, ContrastHigh);
      DrawHistogram(WindowHistogram, largest);
      previousHigh = ContrastHigh;
      previousLow = ContrastLow;
      DrawMarker(ContrastHigh, ContrastLow, 15);
      setfillstyle(SOLID_FILL, FaceColor);
      bar(panel.left + CharWidth, CharHeight, panel.right - CharWidth, panel.top - CharHeight);
      WriteLevels();
    }
    if (GetKey(1) == 0 && RedisplayPending != 0) ShowImage(w.left, w.top, w.right, w.bottom);
  } while (key != 27);
  CloseInfoPanel();
}

}  // namespace zu
