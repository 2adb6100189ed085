// The window: the 640 × 480 screen in its current palette, scaled by a whole factor with
// nearest-neighbour pixels, kept at 4:3 and centred in whatever size the window has.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace zu::sdl {

// Where the picture goes in a drawable area of the given size: the largest whole factor that
// fits, or, in an area smaller than the screen, the largest 4:3 rectangle.
SDL_Rect PictureRect(int outputWidth, int outputHeight);

// The scale a window of the screen fits the display with: the largest whole factor up to
// kLargestScale whose window, with room for its title bar, lies within the usable area.
inline constexpr int kLargestScale = 8;
int FittingScale(int usableWidth, int usableHeight);

// The window at `scale` times the screen (0: the scale that fits the display); false with SDL's
// reason when it cannot be opened.
[[nodiscard]] bool OpenWindow(int scale, std::string& reason);
// The window's title, e.g. "zu: camera station".
void SetWindowTitle(const char* title);
void CloseWindow();
bool WindowOpen();
void ToggleFullScreen();

// The window was exposed or resized and must be drawn again even if the screen is unchanged.
void WindowNeedsRedraw();
// Presents the screen when it changed or the window needs a redraw, at most about 60 times a
// second. Returns the milliseconds until a change still waiting may be presented (0 when none
// waits).
uint32_t PresentIfDue(uint32_t nowMs);
// Converts the screen through the palette and presents it now.
void PresentScreen();

}  // namespace zu::sdl
