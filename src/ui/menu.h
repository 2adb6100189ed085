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

int16_t Menu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, MenuItem* items, int16_t vertical,
             int16_t mode);

// The raised panel behind the menus at the bottom right, with nothing on it.
void DrawMenuPanel();

}  // namespace zu
