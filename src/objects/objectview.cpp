// The object view: a cursor walks over the last image, the nearest object is outlined and its
// features shown, marks reverse acceptance, and the ending key decides what stays accepted.
#include "objects/objectview.h"

#include <cstdlib>

#include "objects/fill.h"
#include "objects/limits.h"
#include "objects/objectbuffer.h"
#include "objects/objectdata.h"
#include "objects/viewdrawing.h"
#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/workwindow.h"

namespace zu {

namespace {

constexpr int kViewColor = kGreen;

// The state bits that each ending key turns into rejection.
constexpr uint8_t kEnterMask = kRejected | kAcceptedMarked | kAcceptedBufferFullMarked;
constexpr uint8_t kEscMask = kRejected | kRejectedMarked;
constexpr uint8_t kInsMask = kAccepted | kAcceptedBufferFull | kRejected;
constexpr uint8_t kDelMask = kAcceptedMarked | kAcceptedBufferFullMarked | kRejectedMarked;
constexpr uint8_t kMarkedStates = kDelMask;

struct View {
  int16_t step;
  int32_t cursorX, cursorY;  // the cursor, in frame coordinates
  int16_t drawnX, drawnY;    // where the cross is drawn
  int16_t current;           // the object whose outline and features are shown
  int16_t nearest;           // the last search's answer (-1: interrupted by a key)
};

void SetViewDrawing() {
  setwritemode(XOR_PUT);
  setcolor(kViewColor);
}

void ToggleMark(View& v) {
  uint8_t& state = ObjectState[v.current];
  state = (state & kMarkedStates) ? state >> 3 : state << 3;
  RecolourObject(SeedX[v.current], SeedY[v.current], StateGreyLevel(state));
  const Rect& w = WorkWindow;
  const Rect& a = ImageArea;
  BlitScaled(w.left, w.top, w.right, w.bottom, a.left, a.top, a.right, a.bottom);
  DrawCursor(v.drawnX, v.drawnY);
  DrawOutline(v.current);
}

void MoveCursor(View& v, int dx, int dy) {
  v.cursorX += dx;
  v.cursorY += dy;
}

// Acts on one key or button code; returns the ending key's mask, or 0 while the view goes on.
uint8_t ActOnKey(View& v, uint8_t key) {
  static constexpr int8_t kDigitMoves[9][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 1},
                                               {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
  if (key >= '1' && key <= '9') {
    MoveCursor(v, kDigitMoves[key - '1'][0] * v.step, kDigitMoves[key - '1'][1] * v.step);
    return 0;
  }
  switch (key) {
    case 0: return 0;  // nothing pressed, or the byte before a scan code
    case kScanHome: MoveCursor(v, -4, -4); return 0;
    case kScanUp: MoveCursor(v, 0, -4); return 0;
    case kScanPgUp: MoveCursor(v, 4, -4); return 0;
    case kScanLeft: MoveCursor(v, -4, 0); return 0;
    case kScanRight: MoveCursor(v, 4, 0); return 0;
    case kScanEnd: MoveCursor(v, -4, 4); return 0;
    case kScanDown: MoveCursor(v, 0, 4); return 0;
    case kScanPgDn: MoveCursor(v, 4, 4); return 0;
    case kScanF1:
      ShowHelp(kObjectViewHelp);
      SetViewDrawing();
      return 0;
    case kEnterKey: case kLeftButton: return kEnterMask;
    case kEscKey: case kRightButton: return kEscMask;
    case kScanInsert: return kInsMask;
    case kScanDelete: return kDelMask;
    default: ToggleMark(v); return 0;
  }
}

void Clamp(int32_t& value, int16_t low, int16_t high) {
  if (value < low) value = low;
  if (value > high) value = high;
}

void FollowCursor(View& v) {
  const Rect& w = WorkWindow;
  Clamp(v.cursorX, w.left, w.right);
  Clamp(v.cursorY, w.top, w.bottom);
  if (v.cursorX != v.drawnX || v.cursorY != v.drawnY) {
    DrawCursor(v.drawnX, v.drawnY);
    v.drawnX = static_cast<int16_t>(v.cursorX);
    v.drawnY = static_cast<int16_t>(v.cursorY);
    DrawCursor(v.drawnX, v.drawnY);
    v.nearest = NearestObject(v.drawnX, v.drawnY, false);
  }
  if (v.nearest == v.current) return;
  if (v.nearest == -1) {
    v.nearest = NearestObject(v.drawnX, v.drawnY, false);
    return;
  }
  DrawOutline(v.current);
  v.current = v.nearest;
  DrawOutline(v.current);
  ShowFeatures(v.current);
}

uint8_t ReadInput(View& v) {
  const uint8_t key = static_cast<uint8_t>(ClickOrKey());
  MoveCursor(v, MouseDX, MouseDY);
  MouseDX = 0;
  MouseDY = 0;
  return key;
}

// What the ending key leaves accepted, in object order taking the free buffer rows.
void SettleStates(uint8_t exitMask) {
  AcceptedCount = 0;
  for (int16_t k = 0; k < FoundCount; ++k) {
    if (ObjectState[k] & exitMask) {
      ObjectState[k] = kRejected;
    } else {
      ++AcceptedCount;
      ObjectState[k] = AcceptedState(AcceptedCount);
    }
  }
}

}  // namespace

int16_t NearestObject(int16_t x, int16_t y, bool atStart) {
  const int32_t upward = kFrameSize - 1 - y;  // y as the table counts it
  const float* xs = LastImageTable[0];
  const float* ys = LastImageTable[1];
  int16_t best = 0;
  int32_t dx = static_cast<int32_t>(x - double(xs[0]));
  int32_t dy = static_cast<int32_t>(upward - double(ys[0]));
  int32_t bestDistance = dx * dx + dy * dy;
  for (int16_t i = 1; i < FoundCount; ++i) {
    if (i % 16 == 0 && !atStart && GetKey(kPeekKey) != 0) return -1;
    dx = std::abs(static_cast<int32_t>(x - double(xs[i])));
    if (dx > bestDistance) continue;
    dy = std::abs(static_cast<int32_t>(upward - double(ys[i])));
    if (dy > bestDistance) continue;
    const int32_t distance = dx * dx + dy * dy;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

int16_t ViewObjects() {
  const Rect& w = WorkWindow;
  View v{};
  v.step = static_cast<int16_t>((w.right - w.left) >> 4);
  v.drawnX = static_cast<int16_t>((w.left + w.right) >> 1);
  v.drawnY = static_cast<int16_t>((w.top + w.bottom) >> 1);
  v.cursorX = v.drawnX;
  v.cursorY = v.drawnY;
  if (FoundCount == 0 || !AllocContourPoints()) return 0;
  v.current = NearestObject(v.drawnX, v.drawnY, true);
  v.nearest = v.current;
  ShowFeatures(-1);
  SetViewDrawing();
  MouseDX = 0;
  MouseDY = 0;
  DrawCursor(v.drawnX, v.drawnY);
  DrawOutline(v.current);
  ShowFeatures(v.current);
  uint8_t key = 0;
  uint8_t exitMask = 0;
  // The loop ends right after the ending key, so no key typed after it is swallowed.
  while ((exitMask = ActOnKey(v, key)) == 0) {
    FollowCursor(v);
    key = ReadInput(v);
  }
  DrawCursor(v.drawnX, v.drawnY);
  DrawOutline(v.current);
  setwritemode(COPY_PUT);
  SettleStates(exitMask);
  setfillstyle(EMPTY_FILL, 0);
  bar(InfoPanelRect.left, InfoPanelRect.top, InfoPanelRect.right, InfoPanelRect.bottom);
  FreeContourPoints();
  UpdateObjectBuffer();
  return 1;
}

}  // namespace zu
