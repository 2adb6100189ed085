// The table of the window's keys and the console bytes each gives, plain and with Ctrl.
#include "platform/sdl/keymap.h"

#include "platform/cp866.h"
#include "platform/keycodes.h"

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
    {SDL_SCANCODE_F1, kScanF1, kScanCtrlF1},
    {SDL_SCANCODE_F2, kScanF2, kScanCtrlF2},
    {SDL_SCANCODE_F3, kScanF3, kScanCtrlF3},
    {SDL_SCANCODE_F4, kScanF4, kScanCtrlF4},
    {SDL_SCANCODE_F5, kScanF5, kScanCtrlF5},
    {SDL_SCANCODE_F6, kScanF6, kScanCtrlF6},
    {SDL_SCANCODE_F7, kScanF7, kScanCtrlF7},
    {SDL_SCANCODE_F8, kScanF8, kScanCtrlF8},
    {SDL_SCANCODE_F9, kScanF9, kScanCtrlF9},
    {SDL_SCANCODE_F10, kScanF10, kScanCtrlF10},
    {SDL_SCANCODE_HOME, kScanHome, kScanCtrlHome},
    {SDL_SCANCODE_UP, kScanUp, 0},
    {SDL_SCANCODE_PAGEUP, kScanPgUp, kScanCtrlPgUp},
    {SDL_SCANCODE_LEFT, kScanLeft, kScanCtrlLeft},
    {SDL_SCANCODE_RIGHT, kScanRight, kScanCtrlRight},
    {SDL_SCANCODE_END, kScanEnd, kScanCtrlEnd},
    {SDL_SCANCODE_DOWN, kScanDown, 0},
    {SDL_SCANCODE_PAGEDOWN, kScanPgDn, kScanCtrlPgDn},
    {SDL_SCANCODE_INSERT, kScanInsert, 0},
    {SDL_SCANCODE_DELETE, kScanDelete, 0},
};

// The keypad's cursor keys, which it is while Num Lock is off: each gives what its named key
// gives.
struct KeypadKey {
  SDL_Scancode scancode;
  SDL_Scancode named;
};

constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},   {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP}, {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},  {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},   {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
};

struct CharacterKey {
  SDL_Scancode scancode;
  uint8_t code;
};

// Keys that give a control character; the printable ones, Space included, arrive as text.
constexpr CharacterKey kCharacterKeys[] = {
    {SDL_SCANCODE_RETURN, kEnterKey}, {SDL_SCANCODE_KP_ENTER, kEnterKey},
    {SDL_SCANCODE_ESCAPE, kEscKey},   {SDL_SCANCODE_BACKSPACE, kBackspaceKey},
    {SDL_SCANCODE_TAB, kTabKey},
};

KeyResult Character(uint8_t code) { return {KeyAction::Bytes, {code, 0}, 1}; }

KeyResult Extended(uint8_t scan) { return {KeyAction::Bytes, {kExtendedPrefix, scan}, 2}; }

template <typename Key, size_t N>
const Key* Find(const Key (&table)[N], SDL_Scancode scancode) {
  for (const Key& key : table)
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
  if (const CharacterKey* key = Find(kCharacterKeys, scancode)) return Character(key->code);
  const ExtendedKey* key = Find(kExtendedKeys, scancode);
  if (key == nullptr && !numLock) {
    if (const KeypadKey* keypad = Find(kKeypadKeys, scancode))
      key = Find(kExtendedKeys, keypad->named);
  }
  if (key == nullptr) return {};
  return Extended(ctrl && key->ctrlScan != 0 ? key->ctrlScan : key->scan);
}

std::string TranslateText(const char* utf8) { return Utf8ToCp866(utf8, 0); }

}  // namespace zu::sdl
