// Bevelled edges, panels and the row-by-row screen move that parks pixels off-screen.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace zu {

void Bevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t lit, int16_t shaded,
           int16_t outline);
void Panel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t raised);
void MoveScreenRect(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2, int16_t dx, int16_t dy);
// Selects the solid fill in FaceColor and fills the rectangle: the background of every dialog.
void FaceBar(int left, int top, int right, int bottom);

// The pen of the command in front: colour, write mode and text justification. A window that
// can open inside GetKey, unknown to that command (help, a message), draws with the plain pen
// (copy mode, left and top justified) and gives the command's pen back afterwards, so that its
// centred texts and exclusive-or cursors still work.
struct SavedPen {
  int color, writeMode, horizontal, vertical;
};
SavedPen TakePlainPen();
void GiveBackPen(const SavedPen& pen);

// A far-heap copy of a screen rectangle that dialogs put back when they close (nullptr when
// memory was short: the dialog then leaves its picture behind).
[[nodiscard]] void* SaveScreenRect(const Rect& r);
void RestoreScreenRect(const Rect& r, void* copy);  // frees the copy; nullptr does nothing

}  // namespace zu
