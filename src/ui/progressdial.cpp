// The progress dial: a clock face whose hand sweeps a green sector as the work advances.
#include "ui/progressdial.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/graphics.h"
#include "services/furniture.h"
#include "services/imageframe.h"
#include "services/layout.h"

namespace zu {

// Saves the screen under a square, draws a dial there, fans lines out from its centre as work
// advances, and finally puts the saved pixels back. ProgressDial picks the phase from its two
// counts. DialRect and DialStep carry the state between calls, so the rectangle has to stay the
// same from opening to closing.
Rect DialRect = {-1, -1, -1, -1};
int16_t DialStep = 0;

namespace {

constexpr int kSteps = 128;
constexpr int kDialColor = kGreen;

// 32 + 21.5 · sin(2π i / 128), truncated: the x offset of the hand's end for step i; the y
// offset is the entry a quarter turn earlier.
std::array<uint8_t, kSteps> BuildDialTable() {
  std::array<uint8_t, kSteps> table{};
  for (int i = 0; i < kSteps; ++i)
    table[i] = static_cast<uint8_t>(32 + static_cast<int>(21.5 * std::sin(2.0 * std::numbers::pi *
                                                                         i / kSteps)));
  return table;
}

const std::array<uint8_t, kSteps>& DialTable() {
  static const std::array<uint8_t, kSteps> table = BuildDialTable();
  return table;
}

// The first row below the visible screen, where OpenDial parks the pixels the dial covers and
// CloseDial fetches them.
int OffscreenRow() { return getmaxy() + 1; }

void OpenDial(const Rect& r) {
  DialStep = 0;
  MoveScreenRect(r.left, r.top, r.right, r.bottom, r.left, static_cast<int16_t>(OffscreenRow()));
  FaceBar(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
  setfillstyle(SOLID_FILL, ShadowColor);
  bar(r.left + 5, r.top + 5, r.right - 5, r.bottom - 5);
  Bevel(r.left, r.top, r.right, r.bottom, LightColor, ShadowColor, 1);
}

void CloseDial(const Rect& r) {
  const int16_t row = static_cast<int16_t>(OffscreenRow());
  MoveScreenRect(r.left, row, r.right, static_cast<int16_t>(row + r.bottom - r.top), r.left,
                 r.top);
}

void AdvanceDial(const Rect& r, int32_t done, int32_t total) {
  // Widened to 64 bits because done · 128 can overflow 32. With done 50 of 200, k is 32, a quarter
  // of the sweep.
  const int64_t k = static_cast<int64_t>(done) * kSteps / total;
  if (k < 0 || k >= kSteps) return;
  const auto& table = DialTable();
  setcolor(kDialColor);
  // Resumes at DialStep, so a call adds just the new lines. Step 0 takes its y from entry 96,
  // which is 11, so the hand starts straight up; step 32 would end at (53, 32), pointing right.
  for (int i = DialStep; i < k; ++i)
    line(r.left + 32, r.top + 32, r.left + table[i], r.top + table[(i - 32) & (kSteps - 1)]);
  DialStep = static_cast<int16_t>(k);
}

}  // namespace

void ProgressDial(int32_t done, int32_t total) {
  if (DialRect.left == -1) {
    const int16_t left = static_cast<int16_t>(getmaxx() / 2 - 32);
    const int16_t top = static_cast<int16_t>(getmaxy() / 2 - 32);
    DialRect = {left, top, static_cast<int16_t>(left + 63), static_cast<int16_t>(top + 63)};
  }
  // Zero is tested first, so (0, 0) opens the dial, and a zero total never reaches the division in
  // AdvanceDial.
  if (done == 0)
    OpenDial(DialRect);
  else if (done == total)
    CloseDial(DialRect);
  else if (total != 0)
    AdvanceDial(DialRect, done, total);
}

// Setting a rectangle whose left is -1 makes the next ProgressDial choose the screen centre again.
Rect SetDialRect(const Rect& r) {
  const Rect old = DialRect;
  DialRect = r;
  return old;
}

Rect DialSquareInInfoPanel() {
  constexpr int16_t kSide = 64;
  const auto left = static_cast<int16_t>((InfoPanelRect.left + InfoPanelRect.right) / 2 - kSide / 2);
  const auto top = static_cast<int16_t>((InfoPanelRect.top + InfoPanelRect.bottom) / 2 - kSide / 2);
  return {left, top, static_cast<int16_t>(left + kSide - 1), static_cast<int16_t>(top + kSide - 1)};
}

}  // namespace zu
