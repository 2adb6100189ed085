// Window events into the console keyboard queue and the mouse driver; the window's hot keys.
#pragma once

#include <SDL.h>

namespace zu::sdl {

// Text input on, a mouse present and taken by the window (cursor hidden, relative motion).
void StartInput();
void StopInput();
// One event from the window. Closing the window asks the program to leave.
void HandleEvent(const SDL_Event& event);

}  // namespace zu::sdl
