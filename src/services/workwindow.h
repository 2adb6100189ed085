// The WorkWindow, its selection with zoom and stepping out, WindowStack and the status panel.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace zu {

extern Rect WorkWindow;  // inclusive frame coordinates; the whole frame at start

struct WindowStackRecord {
  Rect windows[6];
  int16_t depth;
};
extern WindowStackRecord WindowStack;

int16_t SelectWorkWindow(int16_t mode);  // 0 empty the stack, 1 interactive, -1 step out
int16_t PushWindow();                    // 1, or 0 when 6 windows are stacked
void PopWindow();
void ShowWindowStatus(int16_t left, int16_t top, int16_t width, int16_t height, int16_t full);
// The status panel in full with the WorkWindow's left, top, width and height.
void DrawWorkWindowStatus();
// The loop's redraw after a change of window: RedisplayPending and the status panel in full.
void ShowWorkWindowStatus();
// The image-area column (row) that shows frame column x (row y) of the WorkWindow, rounded to
// the nearest; x = right + 1 (y = bottom + 1) gives the column (row) past the picture's edge.
int16_t ScreenColumnOf(int x);
int16_t ScreenRowOf(int y);

}  // namespace zu
