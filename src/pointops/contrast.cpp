// The contrast command: a window of grey levels stretched over the grey ramp of the display,
// moved live by keys and mouse. Only GreyLut changes, never the frame.
#include "pointops/contrast.h"

#include <cstdio>

#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "pointops/histogram.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/workwindow.h"

namespace zu {

// Keys and mouse motion shift, widen or narrow a low and a high grey level, and the display table
// is rebuilt from them while the user watches. Each pass of the command's loop reads a key, adds
// its step and the mouse motion to the two levels, clamps them, and redraws only when the pair has
// changed. The levels are globals that outlive the command, so it reopens where it was left.
int16_t ContrastLow = 0, ContrastHigh = 255;

// The division is reached only for low <= level < high, so the divisor is at least 1; equal levels
// give a plain step from the ramp's first grey to its last. With 100 and 200, level 150 lands
// halfway up the ramp.
void BuildContrastLut(int16_t low, int16_t high) {
  for (int16_t level = 0; level < 256; ++level) {
    if (level < low)
      GreyLut[level] = kGreyRamp;
    else if (level < high)
      GreyLut[level] = static_cast<uint8_t>(kGreyRamp + int16_t((level - low) * kRampLength) /
                                                           int16_t(high - low));
    else
      GreyLut[level] = kGreyRamp + kRampLength - 1;
  }
}

namespace {

constexpr int16_t kNothing = 1;  // no key has this code here

// The high step comes before the low one: Up {-1, 1} narrows the range, Home {-16, -16} shifts it
// down.
struct LevelStep {
  int16_t key, high, low;
};
constexpr LevelStep kSteps[] = {
    {kScanHome, -16, -16}, {kScanUp, -1, 1},   {kScanPgUp, -8, 8}, {kScanLeft, -1, -1},
    {kScanRight, 1, 1},    {kScanEnd, 16, 16}, {kScanDown, 1, -1}, {kScanPgDn, 8, -8}};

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
  int16_t key = kNothing;
  if (KeyThenClick(key) != 0) key = kEscKey;
  return key;
}

void ApplyKey(int16_t key) {
  if (key == kScanF1) ShowHelp(kContrastHelp);
  for (const LevelStep& step : kSteps) {
    if (step.key != key) continue;
    ContrastHigh += step.high;
    ContrastLow += step.low;
  }
}

// Sideways motion shifts both levels, vertical motion widens or narrows the range; the
// remainders below one step are carried.
void ApplyMouse() {
  // Shift and mask split negative motion without loss: -3 gives -2 steps and carries 1.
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
  // 103 over 100 makes both 101, which keeps low <= high for the table.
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
    // Every way out becomes Esc, and the levels and the table stay as they are; there is no
    // cancel.
    if (key == kEnterKey || key == kSpaceKey) key = kEscKey;
    ApplyKey(key);
    ApplyMouse();
    ClampLevels();
    if (ContrastHigh != previousHigh || ContrastLow != previousLow) {
      RedisplayPending = kRedisplayWanted;
      // The old marker is blacked out before the histogram is drawn again, since its lines cut
      // through the bars.
      DrawMarker(previousHigh, previousLow, kBlack);
      BuildContrastLut(ContrastLow, ContrastHigh);
      DrawHistogram(WindowHistogram, largest);
      previousHigh = ContrastHigh;
      previousLow = ContrastLow;
      DrawMarker(ContrastHigh, ContrastLow, HighlightColor);
      setfillstyle(SOLID_FILL, FaceColor);
      // Text is drawn without a background, so the old figures are wiped first.
      bar(panel.left + CharWidth, CharHeight, panel.right - CharWidth, panel.top - CharHeight);
      WriteLevels();
    }
    // While keys are queued the slower picture waits, and the pending flag carries the request to
    // a later pass.
    if (GetKey(kPeekKey) == 0 && RedisplayPending != 0) ShowImage(w.left, w.top, w.right, w.bottom);
  } while (key != kEscKey);
  CloseInfoPanel();
}

}  // namespace zu
