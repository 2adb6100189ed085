// The working window: a square candidate framed in yellow over the picture, moved and resized
// with keys and mouse, accepted (zooming in), nested, stepped out of, or reset to the frame.
#include "shell/workwindow.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/help.h"
#include "shell/imageframe.h"
#include "shell/keys.h"
#include "ui/furniture.h"
#include "ui/layout.h"

namespace zu {

Rect WorkWindow = {0, 0, 511, 511};
WindowStackRecord WindowStack = {};

namespace {

constexpr int kDeepest = 6;
constexpr Rect kWholeFrame = {0, 0, 511, 511};

// The candidate covers columns left … left + span and rows top … top + span of the frame.
struct Candidate {
  int left, top, span;
  bool operator==(const Candidate&) const = default;
};

struct Selection {
  Candidate candidate;
  Candidate drawn;
  bool frameShown = false;
  bool resizing = false;
};

enum class Step { Continue, End };

void RedrawWorkWindow() {
  RedisplayPending = 8;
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

// Drawn in exclusive-or with colour 128: yellow over the grey ramp, gone when drawn again.
void DrawFrame(const Candidate& c) {
  const Rect& w = WorkWindow;
  int32_t width = w.right - w.left + 1;
  int32_t height = w.bottom - w.top + 1;
  int32_t rows = getmaxy() + 1;
  int x1 = static_cast<int>((int32_t(c.left - w.left) * 480 + 240) / width);
  int y1 = static_cast<int>((rows * (c.top - w.top) + 240) / height);
  int x2 = static_cast<int>((int32_t(c.left + c.span + 1 - w.left) * 480 + 240) / width) - 1;
  int y2 = static_cast<int>((rows * (c.top + c.span + 1 - w.top) + 240) / height) - 1;
  setwritemode(XOR_PUT);
  setlinestyle(SOLID_LINE, 0, 1);
  setcolor(128);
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
  ShowWindowStatus(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                   static_cast<int16_t>(c.span + 1), static_cast<int16_t>(c.span + 1), 0);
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
      {72, 0, -1}, {80, 0, 1},  {75, -1, 0}, {77, 1, 0},  {71, -1, -1}, {73, 1, -1},
      {79, -1, 1}, {81, 1, 1},  {56, 0, -8}, {50, 0, 8},  {52, -8, 0},  {54, 8, 0},
      {55, -8, -8}, {57, 8, -8}, {49, -8, 8}, {51, 8, 8}, {53, 0, 8},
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
    case 1:
    case 13:
      return Accept(candidate) ? Step::End : Step::Continue;
    case 82:
      if (!Accept(candidate)) return Step::Continue;
      SelectWorkWindow(1);
      return Step::End;
    case 2:
    case 27:
      EraseFrame(sel);
      return Step::End;
    case 3:
    case 83:
      return SelectWorkWindow(-1) != 0 ? Step::End : Step::Continue;
    case 8:
      WorkWindow = kWholeFrame;
      SelectWorkWindow(0);
      RedrawWorkWindow();
      return Step::End;
    case 4:
    case 32:
      sel.resizing = !sel.resizing;
      return Step::Continue;
    case 43:
    case 116:
      candidate = {candidate.left - 1, candidate.top - 1, candidate.span + 2};
      return Step::Continue;
    case 45:
    case 115:
      if (candidate.span > 4)
        candidate = {candidate.left + 1, candidate.top + 1, candidate.span - 2};
      return Step::Continue;
    case 59:
      ShowHelp(33);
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
    int key = PollMouse(0);
    if (kbhit()) key = getch();
    key &= 0xFF;
    if (Act(sel, key) == Step::End) return;
    if (key == 0) ApplyMotion(sel);
  }
}

// Status panel numbers as last drawn; `known` is false after a full redraw.
struct StatusField {
  int16_t x, row;  // row 1 or 3 in character heights
  int16_t value;
  bool known;
};
StatusField StatusFields[4] = {
    {528, 1, 0, false}, {520, 3, 0, false}, {606, 1, 0, false}, {606, 3, 0, false}};

void DrawStatusNumber(StatusField& field, int16_t value) {
  if (field.known && field.value == value) return;
  field.value = value;
  field.known = true;
  int y = field.row * CharHeight;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(field.x, y, field.x + 23, y + CharHeight - 1);
  char text[8];
  std::snprintf(text, sizeof text, "%i", value);
  setcolor(TextColor);
  outtextxy(field.x, y, text);
}

void DrawStatusPanel() {
  for (StatusField& field : StatusFields) field.known = false;
  int h = CharHeight;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(482, 2, 637, 5 * h - 3);
  Bevel(480, 0, 639, static_cast<int16_t>(5 * h - 1), LightColor, ShadowColor, 1);
  setcolor(TextColor);
  outtextxy(488, h, "Left:");
  outtextxy(558, h, "Width:");
  outtextxy(488, 3 * h, "Top:");
  outtextxy(550, 3 * h, "Height:");
}

}  // namespace

int16_t SelectWorkWindow(int16_t mode) {
  const Rect& w = WorkWindow;
  switch (mode) {
    case 0:
      WindowStack.depth = 0;
      return 1;
    case 1: {
      if (w.right - w.left < 6 || w.bottom - w.top < 6) return 0;
      int span = (w.right - w.left) / 2;
      RunSelection(Candidate{w.left + span / 2, w.top + span / 2, span});
      return 1;
    }
    case -1: {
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
  if (full != 0) DrawStatusPanel();
  DrawStatusNumber(StatusFields[0], left);
  DrawStatusNumber(StatusFields[1], top);
  DrawStatusNumber(StatusFields[2], width);
  DrawStatusNumber(StatusFields[3], height);
}

void DrawWorkWindowStatus() {
  ShowWindowStatus(WorkWindow.left, WorkWindow.top,
                   static_cast<int16_t>(WorkWindow.right - WorkWindow.left + 1),
                   static_cast<int16_t>(WorkWindow.bottom - WorkWindow.top + 1), 1);
}

void ShowWorkWindowStatus() {
  RedisplayPending = 8;
  DrawWorkWindowStatus();
}

}  // namespace zu
