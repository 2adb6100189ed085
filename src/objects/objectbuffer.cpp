// The ObjectBuffer rows of the last image, the object status panel, the reset for a new image
// and the deletion command.
#include "objects/objectbuffer.h"

#include <cstdio>

#include "objects/features.h"
#include "objects/fill.h"
#include "objects/measurements.h"
#include "objects/objectdata.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "services/binaryplane.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "services/settings.h"
#include "services/workwindow.h"
#include "ui/dialogs.h"
#include "ui/progressdial.h"

namespace zu {

namespace {

void WriteBufferRow(int16_t row, int16_t k) {
  float values[7];
  BufferRow(k, values);
  for (int column = 0; column < 7; ++column) ObjectBuffer[column][row] = values[column];
}

// Recolours every object by its state and copies the stored ones into the buffer rows that
// follow the committed ones; returns the table area of the stored objects.
float RecolourAndStore() {
  float storedArea = 0;
  int16_t row = CommittedCount;
  ProgressDial(0, -1);
  for (int16_t k = 0; k < FoundCount; ++k) {
    // Marked states belong to the view, which recolours them itself.
    const uint8_t state = ObjectState[k];
    if (state == kAccepted || state == kAcceptedBufferFull || state == kRejected)
      RecolourObject(SeedX[k], SeedY[k], StateGreyLevel(state));
    if (state == kAccepted) {
      WriteBufferRow(row++, k);
      storedArea += LastImageTable[2][k];
    }
    ProgressDial(k + 1, FoundCount);
  }
  ProgressDial(-1, -1);
  return storedArea;
}

void CentredLine(const char* text, int16_t y) {
  outtextxy((InfoPanelRect.left + InfoPanelRect.right - textwidth(text)) >> 1, y, text);
}

void DrawBufferStatus(int16_t inBuffer, float storedArea) {
  const Rect& r = InfoPanelRect;
  if (inBuffer == 0) {
    setfillstyle(EMPTY_FILL, 0);
    bar(r.left, r.top, r.right, r.bottom);
    return;
  }
  Panel(r.left, r.top, r.right, r.bottom, 0);
  setcolor(TextColor);
  char text[40];
  CentredLine("# Objects", r.top + 30);
  std::snprintf(text, sizeof text, "in buffer: %i", inBuffer);
  CentredLine(text, r.top + 50);
  if (AcceptedCount == 0) return;
  std::snprintf(text, sizeof text, "last image: %i", inBuffer - CommittedCount);
  CentredLine(text, r.top + 70);
  const Rect& w = WorkWindow;
  const float fill = static_cast<float>(double(storedArea) / (w.right - w.left + 1) /
                                        (w.bottom - w.top + 1));
  std::snprintf(text, sizeof text, "K_fill: %.4g", fill);
  CentredLine(text, r.top + 99);
}

}  // namespace

uint8_t StateGreyLevel(uint8_t state) {
  switch (state) {
    case kAccepted: return 255;
    case kAcceptedBufferFull: return 251;
    case kRejected: return 253;
    case kAcceptedMarked: return 254;
    case kAcceptedBufferFullMarked: return 250;
    default: return 252;  // kRejectedMarked
  }
}

void UpdateObjectBuffer() {
  float storedArea = 0;
  if (FoundCount > 0) {
    RedisplayPending = kRedisplayWanted;
    storedArea = RecolourAndStore();
  }
  int32_t inBuffer = int32_t(CommittedCount) + AcceptedCount;
  if (inBuffer > BufNmb) {
    inBuffer = BufNmb;
    MessageBox("Buffer is filled");
  }
  DrawBufferStatus(static_cast<int16_t>(inBuffer), storedArea);
  ObjectBufferChanged();
}

void ResetObjectBuffer() {
  FreeBinaryPlane();
  FrameBinarized = 0;
  const int32_t committed = int32_t(CommittedCount) + AcceptedCount;
  CommittedCount = static_cast<int16_t>(committed > BufNmb ? BufNmb : committed);
  FoundCount = 0;
  AcceptedCount = 0;
  UpdateObjectBuffer();
  SetLutMode(kGreyForm);
}

void DeleteObjects() {
  if (AcceptedCount + CommittedCount == 0) return;
  HelpContext = kDeleteHelp;
  enum { kLastImage, kWholeBuffer };
  int16_t answer = AcceptedCount != 0 ? kLastImage : kWholeBuffer;
  if (AcceptedCount != 0 && CommittedCount != 0)
    answer = AskChoice("Удалить данные:"_cp, {"Последние"_cp, "Весь буфер"_cp}, kLastImage);
  HelpContext = kNoChoiceHelp;
  if (answer < 0) return;
  if (answer == kLastImage) {
    if (ImageCount > 0) --ImageCount;
  } else {
    ImageCount = 0;
    CommittedCount = 0;
  }
  // The whole buffer includes the last image's accepted objects: they go too, so that nothing
  // is left for the next update to put back at the start of the buffer. A last image with
  // none accepted has nothing in the buffer and keeps its objects.
  if (answer == kLastImage || AcceptedCount != 0) {
    FoundCount = 0;
    AcceptedCount = 0;
  }
  UpdateObjectBuffer();
}

}  // namespace zu
