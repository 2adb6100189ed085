// The objects command: the binary frame, the colour question, the scan of every second row of
// the WorkWindow, and the limits applied to what was found.
#include "objects/segment.h"

#include "objects/contour.h"
#include "objects/features.h"
#include "objects/fill.h"
#include "objects/limits.h"
#include "objects/objectdata.h"
#include "platform/cp866.h"
#include "platform/farheap.h"
#include "platform/ipx.h"
#include "pointops/binarize.h"
#include "services/binaryplane.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/messagebox.h"
#include "services/settings.h"
#include "services/workwindow.h"
#include "ui/dialogs.h"
#include "ui/progressdial.h"

namespace zu {

namespace {

// Grey levels from here up mark objects already processed; 250 and 251 (states 16 and 2, not
// in the buffer) lie below and are found again.
constexpr int kFirstProcessedLevel = 252;

bool TakeTables() {
  if (TablesReady) return true;
  if (!AllocObjectTables()) {
    MessageBox("Not memory for bufer"_cp);
    return false;
  }
  SetStepWeights();
  TablesReady = 1;
  return true;
}

// The frame must hold an unpacked BinaryPlane; a frame processed before is searched again only
// when the user says so, and then adds to the objects already found.
bool FrameReady() {
  if (!FrameBinarized && UnpackBinaryImage(1) == 1) {
    if (BinarizeCommand() != 0) return false;
    UnpackBinaryImage(1);
    return true;
  }
  return FoundCount == 0 ||
         AskChoice("Image already processed"_cp, {"process"_cp, "break"_cp}, 1) == 0;
}

bool AskObjectColour() {
  HelpContext = kObjectColourHelp;
  int16_t answer = AskChoice("Цвет объектов:"_cp, {"Черный"_cp, "Белый"_cp}, BgrLvl != 0 ? 0 : 1);
  if (answer < 0) return false;
  BgrLvl = answer == 0 ? 128 : 0;
  return true;
}

// True when the scan stopped because the LastImageTable is full.
bool ScanWindow(uint8_t* stack, uint16_t capacity) {
  const Rect w = WorkWindow;
  ProgressDial(0, -1);
  bool full = false;
  for (int16_t y = w.top + 1; y < w.bottom && !full; y += 2) {
    IpxWorkPoint();
    full = ScanRow(y, stack, capacity) != 0;
    if (!full) ProgressDial(y + 2 - w.top, w.bottom - w.top);
  }
  ProgressDial(-1, -1);
  return full;
}

}  // namespace

void PaintWindowBorder() {
  const Rect w = WorkWindow;
  uint8_t background = static_cast<uint8_t>(BgrLvl);
  for (int x = w.left; x <= w.right; ++x) {
    ImageFrame[kFrameSize * w.top + x] = background;
    ImageFrame[kFrameSize * w.bottom + x] = background;
  }
  for (int y = w.top; y <= w.bottom; ++y) {
    ImageFrame[kFrameSize * y + w.right] = background;
    ImageFrame[kFrameSize * y + w.left] = background;
  }
}

// A table already full when the row starts is not searched: an object found now could not be
// recorded, yet its fill would mark it as processed.
int16_t ScanRow(int16_t y, uint8_t* stack, uint16_t capacity) {
  if (FoundCount >= LastImageLimit()) return 1;
  const uint8_t* row = ImageFrame + kFrameSize * y;
  for (int16_t x = WorkWindow.left + 1; x < WorkWindow.right; ++x) {
    const uint8_t level = row[x];
    if (level != BgrLvl && level < kFirstProcessedLevel && TraceContour(x, y, FoundCount) &&
        FillObject(stack, capacity))
      return 1;
  }
  return 0;
}

int16_t ObjectsCommand() {
  HelpContext = kNoChoiceHelp;
  if (!TakeTables() || !FrameReady()) return 0;
  if (BinaryPlane) FreeBinaryPlane();
  if (!AskObjectColour()) return 0;
  ImageCount += 1;

  if (!AllocContourPoints()) return 0;
  void* block;
  uint8_t* stack;
  uint16_t capacity;
  if (!TakeFillStack(kLeastFreeForObjects, block, stack, capacity)) {
    FreeContourPoints();
    return 0;
  }
  PaintWindowBorder();
  bool full = ScanWindow(stack, capacity);
  if (full) MessageBox("Overflow obj_buffer"_cp);
  FreeContourPoints();
  farfree(block);

  SetLutMode(kOverlayForm);
  ApplyLimits();
  return 1;
}

}  // namespace zu
