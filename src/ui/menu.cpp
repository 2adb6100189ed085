// Menu: the boxes, the highlight moved by keys and mouse motion, the press animation, the choice.
#include "ui/menu.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "services/floordiv.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/workwindow.h"

namespace zu {

namespace {

// Bounds include both edges. A box is worked out anew from MenuState for each drawing step and
// never stored.
struct MenuBox {
  int left, top, right, bottom;
  int tx, ty;  // where the text starts
};

struct MenuState {
  int16_t x1, y1, x2, y2;
  const MenuItem* items;
  // Excludes the closing entry with the null text; ItemBox divides by it, so Menu returns early
  // when it is 0.
  int16_t count;
  bool vertical;
};

MenuBox ItemBox(const MenuState& m, int i) {
  MenuBox b;
  if (m.vertical) {
    // The 2 added here and taken off each far edge leaves one free pixel between boxes and ends
    // the last box exactly on y2. Multiplying before dividing spreads the remainder: y1 = 0, y2 =
    // 98 and three items give a span of 100 and boxes 0–31, 33–64 and 66–98.
    const int32_t span = m.y2 - m.y1 + 2;
    b.left = m.x1;
    b.right = m.x2;
    b.top = m.y1 + i * span / m.count;
    b.bottom = m.y1 + (i + 1) * span / m.count - 2;
  } else {
    const int32_t span = m.x2 - m.x1 + 2;
    b.top = m.y1;
    b.bottom = m.y2;
    b.left = m.x1 + i * span / m.count;
    b.right = m.x1 + (i + 1) * span / m.count - 2;
  }
  const char* text = m.items[i].text;
  // The difference is negative when the text is wider than its box; the text then starts left of
  // centre and overhangs both sides.
  b.tx = b.left + FloorDiv(b.right - b.left - textwidth(text), 2) + 1;
  b.ty = b.top + FloorDiv(b.bottom - b.top - textheight(text), 2) + 1;
  return b;
}

void DrawText(const MenuState& m, int i, int color, int shift = 0) {
  const MenuBox b = ItemBox(m, i);
  setcolor(color);
  outtextxy(b.tx + shift, b.ty + shift, m.items[i].text);
}

void DrawItem(const MenuState& m, int i, bool highlighted) {
  const MenuBox b = ItemBox(m, i);
  FaceBar(b.left + 3, b.top + 3, b.right - 3, b.bottom - 3);
  DrawText(m, i, highlighted ? HighlightColor : TextColor);
  Bevel(b.left, b.top, b.right, b.bottom, LightColor, ShadowColor, 1);
}

// The chosen box sinks in two steps, waits for the button to come up and springs back.
void PressAnimation(const MenuState& m, int i) {
  const MenuBox b = ItemBox(m, i);
  setcolor(ShadowColor);
  line(b.left + 1, b.top + 1, b.right - 1, b.top + 1);
  line(b.left + 1, b.top + 1, b.left + 1, b.bottom - 1);
  delay(20);
  FaceBar(b.left + 3, b.top + 3, b.right - 2, b.bottom - 2);
  DrawText(m, i, HighlightColor, 1);
  setcolor(ShadowColor);
  line(b.left + 2, b.top + 2, b.right - 1, b.top + 2);
  line(b.left + 2, b.top + 2, b.left + 2, b.bottom - 1);
  // A result of 0 means no click held the animation up, as after Enter, so a pause keeps the
  // sunken box visible.
  if (PollMouse(kCompletedClick) == 0) delay(100);
  // Wider than the bar in DrawItem, because the shadow lines and the text shifted by one pixel
  // must go too.
  FaceBar(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
  DrawText(m, i, HighlightColor);
  Bevel(b.left, b.top, b.right, b.bottom, LightColor, ShadowColor, 1);
  delay(100);
}

// One poll of keyboard and mouse as a key code; 0 when nothing happened. Vertical motion wins
// over horizontal, and motion over a key.
uint8_t PollMenuInput() {
  uint8_t c = static_cast<uint8_t>(PollMouse(kHeldButtons));
  // A key replaces a held button. The 0 sent ahead of a scan code reads as no input, and the scan
  // code itself is taken by a later poll.
  if (GetKey(kPeekKey) != 0) c = static_cast<uint8_t>(GetKey(kTakeKey));
  if (const int dx = TakeMotion(MouseDX, kMickeysPerColumn)) c = dx > 0 ? kScanRight : kScanLeft;
  if (const int dy = TakeMotion(MouseDY, kMickeysPerRow)) c = dy > 0 ? kScanDown : kScanUp;
  return c;
}

// Arrow keys along the menu's direction move the highlight; across it they leave the menu.
bool MoveOrLeave(bool along, int16_t& highlight, int16_t step) {
  // True tells Menu to leave. The step may go one past either end; Menu brings it back after its
  // switch.
  if (!along) return true;
  highlight = static_cast<int16_t>(highlight + step);
  return false;
}

}  // namespace

// Returns the chosen index, -1 for Esc, the right button or an empty list, or the negated scan
// code of a key that leaves the menu. A draw-only call returns its mode.
int16_t Menu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, MenuItem* items, int16_t vertical,
             int16_t mode) {
  int16_t count = 0;
  while (items[count].text != nullptr) ++count;
  if (count == 0) return -1;
  const MenuState m{x1, y1, x2, y2, items, count, vertical != kMenuRow};
  // The closing entry carries the highlight in and out, so a caller that calls again with the same
  // items, as AskChoice does, resumes where the user was.
  MenuItem& end = items[count];
  // A highlight outside the list would draw and animate boxes that do not exist.
  int16_t highlight = end.index < 0 ? 0 : end.index >= count ? count - 1 : end.index;

  // Motion gathered before the menu opened must not move the highlight.
  MouseDX = 0;
  MouseDY = 0;
  if (mode == kMenuRun) {
    // Only the highlighted box is drawn; the others are taken to be on the screen already.
    DrawItem(m, highlight, true);
  } else {
    for (int i = 0; i < count; ++i) DrawItem(m, i, mode >= kMenuDrawAndRun && i == highlight);
    if (mode <= kMenuDrawOnly) return mode;
  }

  uint8_t c = 0;
  uint8_t leave = 0;  // the scan code of a key that leaves the menu
  while (c != kEnterKey && c != kEscKey && leave == 0) {
    c = PollMenuInput();
    if (c == 0) {
      if (RedisplayPending != 0)
        ShowImage(WorkWindow.left, WorkWindow.top, WorkWindow.right, WorkWindow.bottom);
      continue;
    }
    const int16_t before = highlight;
    switch (c) {
      // Buttons become their key codes here, so the loop condition and the code after it test keys
      // alone.
      case kLeftButton: c = kEnterKey; break;
      case kRightButton: c = kEscKey; break;
      case kMiddleButton:
      // Each item has its own help number, counted from HelpContext.
      case kScanF1: ShowHelp(static_cast<int16_t>(HelpContext + highlight)); break;
      case kScanHome:
      case kScanPgUp: highlight = 0; break;
      case kScanEnd:
      case kScanPgDn: highlight = static_cast<int16_t>(count - 1); break;
      case kScanUp: if (MoveOrLeave(m.vertical, highlight, -1)) leave = c; break;
      case kScanDown: if (MoveOrLeave(m.vertical, highlight, 1)) leave = c; break;
      case kScanLeft: if (MoveOrLeave(!m.vertical, highlight, -1)) leave = c; break;
      case kScanRight: if (MoveOrLeave(!m.vertical, highlight, 1)) leave = c; break;
      case kScanInsert:
      case kScanDelete: leave = c; break;
      default: break;
    }
    // The highlight stops at the ends and does not wrap: with three items, Down on index 2 gives
    // 3, returns to 2 and redraws nothing.
    if (highlight < 0) highlight = 0;
    if (highlight >= count) highlight = static_cast<int16_t>(count - 1);
    if (highlight != before) {
      DrawText(m, before, TextColor);
      DrawText(m, highlight, HighlightColor);
    }
  }

  // Stored before the ways out part, so leaving and Esc keep the position as well.
  end.index = highlight;
  if (leave != 0) {
    DrawText(m, highlight, TextColor);
    // Delete, scan code 83, gives -83, which stays apart from the -1 of Esc.
    return static_cast<int16_t>(-leave);
  }
  if (c == kEscKey) {
    // Lets a right click finish, so that the caller's next poll does not see the button still
    // held.
    PollMouse(kCompletedClick);
    return -1;
  }
  PressAnimation(m, highlight);
  return highlight;
}

void DrawMenuPanel() {
  Panel(MenuPanel.left, MenuPanel.top, MenuPanel.right, MenuPanel.bottom, 1);
}

}  // namespace zu
