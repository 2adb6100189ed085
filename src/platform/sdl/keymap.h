// Keys pressed in the window as the DOS console delivered them, and the window's own hot keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace zu::sdl {

enum class KeyAction {
  None,              // the key gives nothing here (typed characters come as text input)
  Bytes,             // console bytes: one character, or 0 and a scan code
  ToggleFullScreen,  // Alt+Enter
  ToggleMouseGrab,   // Ctrl+F10: let the mouse leave the window, or take it back
};

struct KeyResult {
  KeyAction action = KeyAction::None;
  uint8_t bytes[2] = {0, 0};
  int count = 0;
};

// A key press by its physical key (so that every layout gives the same codes) and the
// modifiers held; the keypad gives cursor keys while Num Lock is off.
KeyResult TranslateKey(SDL_Scancode scancode, uint16_t modifiers);

// Typed text (UTF-8, any layout) as CP866 bytes; characters the code page lacks are dropped.
std::string TranslateText(const char* utf8);

}  // namespace zu::sdl
