// Menus: a row or column of equal boxes with a highlight moved by keys and mouse.
#pragma once

#include <cstdint>

namespace zu {

// An item list: texts closed by an end entry (text == nullptr) whose index is the item to
// highlight first on entry and the item highlighted last on return.
struct MenuItem {
  const char* text;
  int16_t index;
};

// The boxes side by side, or one below the other (any non-zero `vertical`).
inline constexpr int16_t kMenuRow = 0;
inline constexpr int16_t kMenuColumn = 1;
// Menu's mode: run over boxes already on the screen (only the highlight is drawn), draw every
// box and run (any positive mode), or draw every box unhighlighted and return the mode at once
// (any negative mode).
inline constexpr int16_t kMenuRun = 0;
inline constexpr int16_t kMenuDrawAndRun = 1;
inline constexpr int16_t kMenuDrawOnly = -1;
// The chosen item; -1 for Esc or a right click, or minus the scan code of a key that leaves.
int16_t Menu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, MenuItem* items, int16_t vertical,
             int16_t mode);

// The raised panel behind the menus at the bottom right, with nothing on it.
void DrawMenuPanel();

}  // namespace zu
