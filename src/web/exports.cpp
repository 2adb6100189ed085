// The calls the page makes into the program: its input events, its animation frames and the
// header of the pictures it adds. They arrive while the program has given the page the
// processor, that is at a poll point.
#include <emscripten.h>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/web/keymap.h"
#include "platform/web/web_backend.h"
#include "sources/tiffformat.h"

extern "C" {

// A key pressed: what the page should do with it (the KeyAction's number).
EMSCRIPTEN_KEEPALIVE int zu_web_key(const char* code, const char* key, unsigned modifiers) {
  zu::web::KeyResult result = zu::web::TranslateKey(code, key, modifiers);
  for (char byte : result.bytes) zu::PushKeyByte(static_cast<uint8_t>(byte));
  return static_cast<int>(result.action);
}

// Motion of the captured pointer, in mickeys.
EMSCRIPTEN_KEEPALIVE void zu_web_mouse_motion(int dx, int dy) { zu::AddMouseMotion(dx, dy); }

// The driver's button bits: 1 left, 2 right, 4 middle. Events may come faster than the program
// reads the buttons: a click between two reads still reads as one.
EMSCRIPTEN_KEEPALIVE void zu_web_mouse_buttons(int bits) {
  zu::SetMouseButtonsKeepingPresses(bits);
}

EMSCRIPTEN_KEEPALIVE void zu_web_animation_frame() { zu::PresentWebScreen(); }

// The header of a file of the program's TIFF kind, `width` × `height` grey levels following it,
// for the pictures the page makes of images the browser decodes.
EMSCRIPTEN_KEEPALIVE const uint8_t* zu_web_tiff_header(int width, int height) {
  static uint8_t header[zu::tiff::kHeaderBytes];
  zu::tiff::FillHeader(header, static_cast<uint16_t>(width), static_cast<uint16_t>(height), 8);
  return header;
}

EMSCRIPTEN_KEEPALIVE int zu_web_tiff_header_size() { return zu::tiff::kHeaderBytes; }
}
