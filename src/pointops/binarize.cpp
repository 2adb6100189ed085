// The binarization command: a threshold cursor over the window's histogram with a two-colour
// preview through GreyLut; on acceptance the whole frame is packed into the BinaryPlane.
#include "pointops/binarize.h"

#include <cstdio>
#include <cstring>

#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "pointops/autothreshold.h"
#include "pointops/histogram.h"
#include "services/binaryplane.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "services/settings.h"
#include "services/settings_files.h"
#include "services/workwindow.h"
#include "ui/progressdial.h"

namespace zu {

int16_t BinThreshold = 127;

namespace {

constexpr int kCursorColor = kDarkGrey;

void WriteThreshold(int16_t threshold) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", threshold);
  setcolor(TextColor);
  outtextxy((InfoPanelRect.left + InfoPanelRect.right) >> 1, InfoPanelRect.top >> 1, text);
}

void SelectCursorPen() {
  setwritemode(XOR_PUT);
  setcolor(kCursorColor);
}

void DrawCursor(int16_t level) {
  const int16_t x = HistogramX(level);
  line(x, InfoPanelRect.top, x, InfoPanelRect.bottom);
}

// Below the threshold black, from it up the adapter's dark grey.
void PreviewThreshold(int16_t threshold) {
  for (int level = 0; level < 256; ++level) GreyLut[level] = level < threshold ? kBlack : kDarkGrey;
}

// Moves the cursor until Enter or Esc (or their mouse buttons); returns the key that ended it.
int16_t MoveCursor(int16_t& threshold) {
  const Rect& panel = InfoPanelRect;
  const Rect& w = WorkWindow;
  bool drawn = false;
  int16_t drawnThreshold = 0, key;
  SelectCursorPen();
  do {
    key = ClickOrKey();
    switch (key) {
      case kLeftButton: key = kEnterKey; break;
      case kRightButton: key = kEscKey; break;
      case kBothButtons: case kMiddleButton: case kTabKey: case kScanF1:
        ShowHelp(kBinarizeHelp);
        SelectCursorPen();
        break;
      case kScanHome: case kScanUp: threshold -= 16; break;
      case kScanEnd: case kScanDown: threshold += 16; break;
      case kScanLeft: threshold -= 1; break;
      case kScanRight: threshold += 1; break;
      default: break;
    }
    // Two mickeys make one grey level; the odd one is carried.
    threshold += MouseDX >> 1;
    MouseDX &= 1;
    threshold = threshold < 0 ? 0 : threshold > 255 ? 255 : threshold;
    if (!drawn || threshold != drawnThreshold) {
      RedisplayPending = kRedisplayWanted;
      BinThreshold = threshold;
      PreviewThreshold(threshold);
      if (drawn) DrawCursor(drawnThreshold);
      DrawCursor(threshold);
      drawnThreshold = threshold;
      drawn = true;
      setfillstyle(SOLID_FILL, FaceColor);
      bar(panel.left + 4 * CharWidth, CharHeight, panel.right - 4 * CharWidth,
          panel.top - CharHeight);
      WriteThreshold(threshold);
      // The text colour must not become the cursor's: an exclusive-or line in colour 0 would
      // leave the old cursor on the panel.
      setcolor(kCursorColor);
    }
    // Typed-ahead keys are served first; the picture follows when the user pauses.
    if (GetKey(kPeekKey) == 0 && RedisplayPending != 0) ShowImage(w.left, w.top, w.right, w.bottom);
  } while (key != kEnterKey && key != kEscKey);
  setwritemode(COPY_PUT);
  return key;
}

void PackFrame(int16_t threshold) {
  ProgressDial(0, kFrameSize);
  for (int16_t row = 0; row < kFrameSize; row += 32) {
    PackBand(row, static_cast<uint8_t>(threshold), 255);
    ProgressDial(row + 32, kFrameSize);
  }
}

}  // namespace

int16_t BinarizeCommand() {
  if (!AllocBinaryPlane()) {
    MessageBox("Not free memory"_cp);
    return 1;
  }
  uint8_t savedLut[256];
  std::memcpy(savedLut, GreyLut, sizeof savedLut);
  MouseDX = 0;
  int16_t threshold = BinThreshold;

  ClearInfoPanel();
  setwritemode(COPY_PUT);
  DrawHistogram(WindowHistogram, ComputeWindowHistogram(WindowHistogram));
  int16_t peak = 0, halfWidth = 1;
  if (ThrOfs != 0) threshold = AutoThreshold(WindowHistogram, peak, halfWidth);

  DrawInfoStrip();
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  WriteThreshold(threshold);

  const int16_t key = MoveCursor(threshold);
  const Rect& w = WorkWindow;
  if (key == kEnterKey && RedisplayPending != 0) ShowImage(w.left, w.top, w.right, w.bottom);
  CloseInfoPanel();
  std::memcpy(GreyLut, savedLut, sizeof savedLut);

  if (key == kEscKey) {
    FreeBinaryPlane();
    return -1;
  }
  if (ThrOfs != 0) {
    // The offset that would have proposed the accepted threshold on this histogram.
    const int16_t distance = BgrLvl != 0 ? peak - threshold : threshold - peak;
    ThrOfs = static_cast<float>(double(distance) / halfWidth);
    WriteSettingsFile(ParamTable);
  }
  PackFrame(threshold);
  return 0;
}

}  // namespace zu
