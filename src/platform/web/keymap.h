// Keys pressed in the page (a keyboard event's physical key, the character it types and the
// modifiers held) as the DOS console delivered them, and the page's own hot keys.
#pragma once

#include <string>
#include <string_view>

namespace zu::web {

// The modifier bits the page passes with a key.
inline constexpr unsigned kCtrlHeld = 1;
inline constexpr unsigned kAltHeld = 2;
inline constexpr unsigned kNumLockOn = 4;

enum class KeyAction {
  None,              // the key gives the program nothing; the browser may act on it
  Bytes,             // console bytes: one character, or 0 and a scan code
  ToggleFullScreen,  // Alt+Enter, as in the window
  ToggleMouseGrab,   // Ctrl+F10, as in the window: let the mouse go, or take it back
};

struct KeyResult {
  KeyAction action = KeyAction::None;
  std::string bytes;
};

// `code` names the physical key (so every layout gives the same codes for the keys that are
// not characters), `key` is the character typed in the layout in use (UTF-8) or a key name.
KeyResult TranslateKey(std::string_view code, std::string_view key, unsigned modifiers);

}  // namespace zu::web
