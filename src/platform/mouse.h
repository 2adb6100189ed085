// The mouse driver: reset with presence, button bits (1 left, 2 right, 4 middle) and motion
// counters in mickeys since the last read. No cursor is drawn, no position is kept.
#pragma once

#include <cstdint>

namespace zu {

// Button bits as the driver reports them; PollMouse's click of left and right together is both.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kBothButtons = kLeftButton | kRightButton;

int MouseDriverReset();     // non-zero when a mouse is present
int MouseDriverButtons();   // a poll point
void MouseDriverMotion(int16_t& dx, int16_t& dy);  // a poll point; counters are cleared

// Backends feed the driver.
void SetMousePresent(bool present);
void AddMouseMotion(int dx, int dy);
void SetMouseButtons(int bits);
// For a backend whose events can come faster than the program reads the buttons (a window): a
// button pressed since the last read reads as pressed once even when it is up again, as the
// old driver's press counts kept it, so that a click between two reads is still a click.
void SetMouseButtonsKeepingPresses(int bits);
int MouseButtonsReadCount();  // how often the buttons were read (for input pacing)
int MouseMotionReadCount();   // how often the motion counters were read

}  // namespace zu
