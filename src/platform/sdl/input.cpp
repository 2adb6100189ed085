// Window events to console key bytes and mouse driver input, and the mouse taken and let go.
#include "platform/sdl/input.h"

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window.h"

namespace zu::sdl {

namespace {

struct MouseState {
  bool taken = false;   // the window has the mouse (Ctrl+F10 lets it go)
  bool focused = true;  // the window has the input focus
  int buttons = 0;
};

MouseState mouse;

// Motion and buttons count only while both hold: a pointer crossing an unfocused window on its
// way elsewhere is not the program's.
bool MouseCounts() { return mouse.taken && mouse.focused; }

void ForgetButtons() {
  mouse.buttons = 0;
  SetMouseButtons(0);
}

// Relative mode hides the cursor and reports motion even at the edge of the window. Where the
// video driver cannot give it, the cursor is at least hidden.
void TakeMouse(bool take) {
  mouse.taken = take;
  if (!take) ForgetButtons();
  if (SDL_SetRelativeMouseMode(take ? SDL_TRUE : SDL_FALSE) != 0)
    SDL_ShowCursor(take ? SDL_DISABLE : SDL_ENABLE);
}

void HandleKey(const SDL_KeyboardEvent& key) {
  KeyResult result = TranslateKey(key.keysym.scancode, key.keysym.mod);
  switch (result.action) {
    case KeyAction::None:
      break;
    case KeyAction::Bytes:
      for (int i = 0; i < result.count; ++i) PushKeyByte(result.bytes[i]);
      break;
    case KeyAction::ToggleFullScreen:
      if (key.repeat == 0) ToggleFullScreen();
      break;
    case KeyAction::ToggleMouseGrab:
      if (key.repeat == 0) TakeMouse(!mouse.taken);
      break;
  }
}

void HandleText(const char* text) {
  for (char c : TranslateText(text)) PushKeyByte(static_cast<uint8_t>(c));
}

// The driver's bits: 1 left, 2 right, 4 middle.
int ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

void HandleButton(const SDL_MouseButtonEvent& event) {
  if (!MouseCounts()) return;
  int bit = ButtonBit(event.button);
  mouse.buttons = event.state == SDL_PRESSED ? mouse.buttons | bit : mouse.buttons & ~bit;
  SetMouseButtonsKeepingPresses(mouse.buttons);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button let go outside the window would otherwise stay pressed.
      mouse.focused = false;
      ForgetButtons();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      mouse.focused = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      WindowNeedsRedraw();
      break;
    default:
      break;
  }
}

}  // namespace

void StartInput() {
  SDL_StartTextInput();
  mouse.focused = true;
  SetMousePresent(true);
  TakeMouse(true);
}

void StopInput() {
  TakeMouse(false);
  SDL_StopTextInput();
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestLeave();
      break;
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (MouseCounts()) AddMouseMotion(event.motion.xrel, event.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    default:
      break;
  }
}

}  // namespace zu::sdl
