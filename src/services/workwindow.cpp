// The working window: a square candidate framed in yellow over the picture, moved and resized
// with keys and mouse, accepted (zooming in), nested, stepped out of, or reset to the frame.
#include "services/workwindow.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"

namespace zu {

Rect WorkWindow = kWholeFrame;
WindowStackRecord WindowStack = {};

namespace {

constexpr int kDeepest = 6;

// The candidate covers columns left … left + span and rows top … top + span of the frame.
struct Candidate {
  int left, top, span;
  bool operator==(const Candidate&) const = default;
};

struct Selection {
  Candidate candidate{};
  Candidate drawn{};
  bool frameShown = false;
  bool resizing = false;
};

enum class Step { Continue, End };

void RedrawWorkWindow() {
  RedisplayPending = kRedisplayWanted;
  while (RedisplayPending != 0)
    ShowImage(WorkWindow.left, WorkWindow.top, WorkWindow.right, WorkWindow.bottom);
}

// The candidate stays inside the window and never reaches its last column or row. The height
// limits the size as well as the width, so that a window that is wider than high (a small
// image just loaded) still frames only rows of that window.
void KeepInside(Candidate& c) {
  const Rect& w = WorkWindow;
  int largest = std::min(w.right - w.left, w.bottom - w.top) - 1;
  if (c.span > largest) c.span = largest;
  if (c.left > w.right - c.span - 1) c.left = w.right - c.span - 1;
  if (c.left < w.left) c.left = w.left;
  if (c.top > w.bottom - c.span - 1) c.top = w.bottom - c.span - 1;
  if (c.top < w.top) c.top = w.top;
}

// Frame positions are scaled from the window's extent onto the image area's.
int16_t ScaledOnto(int position, int16_t first, int16_t last, int16_t onFirst, int16_t onLast) {
  const int32_t span = last - first + 1, onto = onLast - onFirst + 1;
  return static_cast<int16_t>(onFirst + (int32_t(position - first) * onto + onto / 2) / span);
}

// The exclusive-or pen that turns the grey ramp into the yellow one.
constexpr int kFrameColor = kGreyRamp ^ kYellowRamp;

// Drawn in exclusive-or: yellow over the picture, gone when drawn again.
void DrawFrame(const Candidate& c) {
  const int x1 = ScreenColumnOf(c.left);
  const int y1 = ScreenRowOf(c.top);
  const int x2 = ScreenColumnOf(c.left + c.span + 1) - 1;
  const int y2 = ScreenRowOf(c.top + c.span + 1) - 1;
  setwritemode(XOR_PUT);
  setlinestyle(SOLID_LINE, 0, 1);
  setcolor(kFrameColor);
  rectangle(x1, y1, x2, y2);
  setwritemode(COPY_PUT);
}

void EraseFrame(Selection& sel) {
  if (sel.frameShown) DrawFrame(sel.drawn);
  sel.frameShown = false;
}

void ShowCandidate(Selection& sel) {
  if (sel.frameShown && sel.drawn == sel.candidate) return;
  EraseFrame(sel);
  DrawFrame(sel.candidate);
  sel.drawn = sel.candidate;
  sel.frameShown = true;
  const Candidate& c = sel.candidate;
  const auto side = static_cast<int16_t>(c.span + 1);
  ShowWindowStatus(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top), side, side,
                   kStatusNumbers);
}

// Enter or a left click: the candidate becomes the working window when it is at least
// 8 pixels across and the stack has room for the window it replaces.
bool Accept(const Candidate& c) {
  if (c.span < 7 || PushWindow() == 0) return false;
  WorkWindow = Rect{static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                    static_cast<int16_t>(c.left + c.span), static_cast<int16_t>(c.top + c.span)};
  RedrawWorkWindow();
  return true;
}

void Move(Candidate& c, int dx, int dy) {
  c.left += dx;
  c.top += dy;
}

// Mouse motion of a pass without input: moves the candidate, or grows and shrinks it about
// its centre, never below 4 pixels across.
void ApplyMotion(Selection& sel) {
  Candidate& c = sel.candidate;
  if (sel.resizing) {
    int growth = MouseDX + MouseDY;  // on each side
    int previous = c.span;
    c.span += 2 * growth;
    if (c.span < 3) {
      c.span = 3;
      growth = -((previous - 3) / 2);
    }
    c.left -= growth;
    c.top -= growth;
  } else {
    Move(c, MouseDX, MouseDY);
  }
  MouseDX = 0;
  MouseDY = 0;
}

// The moves of the cursor keys (one pixel) and of the digits (eight pixels).
bool MoveByKey(Candidate& c, int key) {
  struct KeyMove {
    int key, dx, dy;
  };
  static constexpr KeyMove kMoves[] = {
      {kScanUp, 0, -1},    {kScanDown, 0, 1},  {kScanLeft, -1, 0}, {kScanRight, 1, 0},
      {kScanHome, -1, -1}, {kScanPgUp, 1, -1}, {kScanEnd, -1, 1},  {kScanPgDn, 1, 1},
      {'8', 0, -8},        {'2', 0, 8},        {'4', -8, 0},       {'6', 8, 0},
      {'7', -8, -8},       {'9', 8, -8},       {'1', -8, 8},       {'3', 8, 8},
      {'5', 0, 8},
  };
  for (const KeyMove& m : kMoves) {
    if (m.key != key) continue;
    Move(c, m.dx, m.dy);
    return true;
  }
  return false;
}

void RunSelection(Candidate start);

Step Act(Selection& sel, int key) {
  Candidate& candidate = sel.candidate;
  switch (key) {
    case kLeftButton:
    case kEnterKey:
      return Accept(candidate) ? Step::End : Step::Continue;
    case kScanInsert:
      if (!Accept(candidate)) return Step::Continue;
      SelectWorkWindow(kChooseWindow);
      return Step::End;
    case kRightButton:
    case kEscKey:
      EraseFrame(sel);
      return Step::End;
    case kBothButtons:
    case kScanDelete:
      return SelectWorkWindow(kStepOutOfWindow) != 0 ? Step::End : Step::Continue;
    case kBackspaceKey:
      WorkWindow = kWholeFrame;
      SelectWorkWindow(kEmptyWindowStack);
      RedrawWorkWindow();
      return Step::End;
    case kMiddleButton:
    case kSpaceKey:
      sel.resizing = !sel.resizing;
      return Step::Continue;
    case '+':
    case kScanCtrlRight:
      candidate = {candidate.left - 1, candidate.top - 1, candidate.span + 2};
      return Step::Continue;
    case '-':
    case kScanCtrlLeft:
      if (candidate.span > 4)
        candidate = {candidate.left + 1, candidate.top + 1, candidate.span - 2};
      return Step::Continue;
    case kScanF1:
      ShowHelp(kWorkWindowHelp);
      return Step::Continue;
    default:
      MoveByKey(candidate, key);
      return Step::Continue;
  }
}

void RunSelection(Candidate start) {
  Selection sel;
  sel.candidate = start;
  MouseDX = 0;
  MouseDY = 0;
  for (;;) {
    KeepInside(sel.candidate);
    ShowCandidate(sel);
    int key = PollMouse(kCompletedClick);
    if (kbhit()) key = getch();
    key &= 0xFF;
    if (Act(sel, key) == Step::End) return;
    if (key == 0) ApplyMotion(sel);
  }
}

// The status panel's fields: a label that ends where its number starts, the number's column
// from the panel's left edge, and its text row. The numbers as last drawn are kept; `known` is
// false after a full redraw.
struct StatusField {
  const char* label;
  int16_t column, row;
  int16_t value;
  bool known;
};
StatusField StatusFields[4] = {{"Left:", 48, 1, 0, false},
                               {"Top:", 40, 3, 0, false},
                               {"Width:", 126, 1, 0, false},
                               {"Height:", 126, 3, 0, false}};
constexpr int kStatusDigits = 3;

int16_t FieldX(const StatusField& field) {
  return static_cast<int16_t>(StatusPanel.left + field.column);
}

int16_t FieldY(const StatusField& field) {
  return static_cast<int16_t>(StatusPanel.top + field.row * CharHeight);
}

void DrawStatusNumber(StatusField& field, int16_t value) {
  if (field.known && field.value == value) return;
  field.value = value;
  field.known = true;
  const int16_t x = FieldX(field), y = FieldY(field);
  setfillstyle(SOLID_FILL, FaceColor);
  bar(x, y, x + kStatusDigits * CharWidth - 1, y + CharHeight - 1);
  char text[8];
  std::snprintf(text, sizeof text, "%i", value);
  setcolor(TextColor);
  outtextxy(x, y, text);
}

void DrawStatusPanel() {
  const Rect& s = StatusPanel;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(s.left + 2, s.top + 2, s.right - 2, s.bottom - 2);
  Bevel(s.left, s.top, s.right, s.bottom, LightColor, ShadowColor, 1);
  setcolor(TextColor);
  for (StatusField& field : StatusFields) {
    field.known = false;
    outtextxy(FieldX(field) - textwidth(field.label), FieldY(field), field.label);
  }
}

}  // namespace

int16_t SelectWorkWindow(int16_t mode) {
  const Rect& w = WorkWindow;
  switch (mode) {
    case kEmptyWindowStack:
      WindowStack.depth = 0;
      return 1;
    case kChooseWindow: {
      if (w.right - w.left < 6 || w.bottom - w.top < 6) return 0;
      int span = (w.right - w.left) / 2;
      RunSelection(Candidate{w.left + span / 2, w.top + span / 2, span});
      return 1;
    }
    case kStepOutOfWindow: {
      if (WindowStack.depth == 0) return 0;
      const Rect steppedOutOf = WorkWindow;
      PopWindow();
      RedrawWorkWindow();
      RunSelection(Candidate{steppedOutOf.left, steppedOutOf.top,
                             steppedOutOf.right - steppedOutOf.left});
      return 1;
    }
    default:
      return 0;
  }
}

int16_t PushWindow() {
  if (WindowStack.depth >= kDeepest) return 0;
  WindowStack.windows[WindowStack.depth++] = WorkWindow;
  return 1;
}

void PopWindow() { WorkWindow = WindowStack.windows[--WindowStack.depth]; }

void ShowWindowStatus(int16_t left, int16_t top, int16_t width, int16_t height, int16_t full) {
  if (full != kStatusNumbers) DrawStatusPanel();
  DrawStatusNumber(StatusFields[0], left);
  DrawStatusNumber(StatusFields[1], top);
  DrawStatusNumber(StatusFields[2], width);
  DrawStatusNumber(StatusFields[3], height);
}

void DrawWorkWindowStatus() {
  ShowWindowStatus(WorkWindow.left, WorkWindow.top,
                   static_cast<int16_t>(WorkWindow.right - WorkWindow.left + 1),
                   static_cast<int16_t>(WorkWindow.bottom - WorkWindow.top + 1), kWholeStatus);
}

void ShowWorkWindowStatus() {
  RedisplayPending = kRedisplayWanted;
  DrawWorkWindowStatus();
}

int16_t ScreenColumnOf(int x) {
  return ScaledOnto(x, WorkWindow.left, WorkWindow.right, ImageArea.left, ImageArea.right);
}

int16_t ScreenRowOf(int y) {
  return ScaledOnto(y, WorkWindow.top, WorkWindow.bottom, ImageArea.top, ImageArea.bottom);
}

}  // namespace zu
