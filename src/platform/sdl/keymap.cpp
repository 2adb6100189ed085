// The table of the window's keys and the console bytes each gives, plain and with Ctrl.
#include "platform/sdl/keymap.h"

#include "platform/cp866.h"

namespace zu::sdl {

namespace {

// An extended key: its scan code, and the code the console gave with Ctrl held (0 when Ctrl
// changes nothing).
struct ExtendedKey {
  SDL_Scancode scancode;
  uint8_t scan;
  uint8_t ctrlScan;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {SDL_SCANCODE_F1, 59, 94},      {SDL_SCANCODE_F2, 60, 95},       {SDL_SCANCODE_F3, 61, 96},
    {SDL_SCANCODE_F4, 62, 97},      {SDL_SCANCODE_F5, 63, 98},       {SDL_SCANCODE_F6, 64, 99},
    {SDL_SCANCODE_F7, 65, 100},     {SDL_SCANCODE_F8, 66, 101},      {SDL_SCANCODE_F9, 67, 102},
    {SDL_SCANCODE_F10, 68, 103},    {SDL_SCANCODE_HOME, 71, 119},    {SDL_SCANCODE_UP, 72, 0},
    {SDL_SCANCODE_PAGEUP, 73, 132}, {SDL_SCANCODE_LEFT, 75, 115},    {SDL_SCANCODE_RIGHT, 77, 116},
    {SDL_SCANCODE_END, 79, 117},    {SDL_SCANCODE_DOWN, 80, 0},      {SDL_SCANCODE_PAGEDOWN, 81, 118},
    {SDL_SCANCODE_INSERT, 82, 0},   {SDL_SCANCODE_DELETE, 83, 0},
};

// The keypad's cursor keys, which it is while Num Lock is off.
constexpr ExtendedKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, 71, 119},  {SDL_SCANCODE_KP_8, 72, 0},   {SDL_SCANCODE_KP_9, 73, 132},
    {SDL_SCANCODE_KP_4, 75, 115},  {SDL_SCANCODE_KP_6, 77, 116}, {SDL_SCANCODE_KP_1, 79, 117},
    {SDL_SCANCODE_KP_2, 80, 0},    {SDL_SCANCODE_KP_3, 81, 118}, {SDL_SCANCODE_KP_0, 82, 0},
    {SDL_SCANCODE_KP_PERIOD, 83, 0},
};

struct CharacterKey {
  SDL_Scancode scancode;
  uint8_t code;
};

// Keys that give a control character; the printable ones, Space included, arrive as text.
constexpr CharacterKey kCharacterKeys[] = {
    {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},
};

KeyResult Character(uint8_t code) { return {KeyAction::Bytes, {code, 0}, 1}; }

KeyResult Extended(uint8_t scan) { return {KeyAction::Bytes, {0, scan}, 2}; }

template <size_t N>
const ExtendedKey* Find(const ExtendedKey (&table)[N], SDL_Scancode scancode) {
  for (const ExtendedKey& key : table)
    if (key.scancode == scancode) return &key;
  return nullptr;
}

}  // namespace

KeyResult TranslateKey(SDL_Scancode scancode, uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER))
    return {KeyAction::ToggleFullScreen};
  if (ctrl && scancode == SDL_SCANCODE_F10) return {KeyAction::ToggleMouseGrab};
  for (const CharacterKey& key : kCharacterKeys)
    if (key.scancode == scancode) return Character(key.code);
  const ExtendedKey* key = Find(kExtendedKeys, scancode);
  if (key == nullptr && !numLock) key = Find(kKeypadKeys, scancode);
  if (key == nullptr) return {};
  return Extended(ctrl && key->ctrlScan != 0 ? key->ctrlScan : key->scan);
}

std::string TranslateText(const char* utf8) { return Utf8ToCp866(utf8, 0); }

}  // namespace zu::sdl
