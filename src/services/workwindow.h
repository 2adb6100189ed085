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

// What SelectWorkWindow does: forget the windows zoomed out of, let the user choose a window
// inside this one, or step out to the window before it and choose again there.
inline constexpr int16_t kEmptyWindowStack = 0;
inline constexpr int16_t kChooseWindow = 1;
inline constexpr int16_t kStepOutOfWindow = -1;
int16_t SelectWorkWindow(int16_t mode);  // 1 done, 0 when the window allows none of it
[[nodiscard]] int16_t PushWindow();                    // 1, or 0 when 6 windows are stacked
void PopWindow();
// `full`: the status panel drawn whole, or only the numbers that changed.
inline constexpr int16_t kStatusNumbers = 0;
inline constexpr int16_t kWholeStatus = 1;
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
