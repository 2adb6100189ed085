// Key events of the page (physical key, character, modifiers) to console key bytes.
#include "platform/web/keymap.h"

#include "platform/cp866.h"
#include "platform/keycodes.h"

namespace zu::web {

namespace {

// An extended key: its scan code, and the code the console gave with Ctrl held (0 when Ctrl
// changes nothing).
struct ExtendedKey {
  std::string_view code;
  uint8_t scan;
  uint8_t ctrlScan;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {"F1", kScanF1, kScanCtrlF1},           {"F2", kScanF2, kScanCtrlF2},
    {"F3", kScanF3, kScanCtrlF3},           {"F4", kScanF4, kScanCtrlF4},
    {"F5", kScanF5, kScanCtrlF5},           {"F6", kScanF6, kScanCtrlF6},
    {"F7", kScanF7, kScanCtrlF7},           {"F8", kScanF8, kScanCtrlF8},
    {"F9", kScanF9, kScanCtrlF9},           {"F10", kScanF10, kScanCtrlF10},
    {"Home", kScanHome, kScanCtrlHome},     {"ArrowUp", kScanUp, 0},
    {"PageUp", kScanPgUp, kScanCtrlPgUp},   {"ArrowLeft", kScanLeft, kScanCtrlLeft},
    {"ArrowRight", kScanRight, kScanCtrlRight}, {"End", kScanEnd, kScanCtrlEnd},
    {"ArrowDown", kScanDown, 0},            {"PageDown", kScanPgDn, kScanCtrlPgDn},
    {"Insert", kScanInsert, 0},             {"Delete", kScanDelete, 0},
};

// The keypad's cursor keys, which it is while Num Lock is off.
constexpr ExtendedKey kKeypadKeys[] = {
    {"Numpad7", kScanHome, kScanCtrlHome},   {"Numpad8", kScanUp, 0},
    {"Numpad9", kScanPgUp, kScanCtrlPgUp},   {"Numpad4", kScanLeft, kScanCtrlLeft},
    {"Numpad6", kScanRight, kScanCtrlRight}, {"Numpad1", kScanEnd, kScanCtrlEnd},
    {"Numpad2", kScanDown, 0},               {"Numpad3", kScanPgDn, kScanCtrlPgDn},
    {"Numpad0", kScanInsert, 0},             {"NumpadDecimal", kScanDelete, 0},
};

struct CharacterKey {
  std::string_view code;
  uint8_t character;
};

// Keys that give a control character; the printable ones, Space included, come as characters.
constexpr CharacterKey kCharacterKeys[] = {
    {"Enter", kEnterKey}, {"NumpadEnter", kEnterKey}, {"Escape", kEscKey},
    {"Backspace", kBackspaceKey}, {"Tab", kTabKey},
};

template <size_t N>
const ExtendedKey* Find(const ExtendedKey (&table)[N], std::string_view code) {
  for (const ExtendedKey& key : table)
    if (key.code == code) return &key;
  return nullptr;
}

KeyResult Bytes(std::string bytes) { return {KeyAction::Bytes, std::move(bytes)}; }

// A key that types one character: `key` holds exactly one code point (key names are longer).
bool TypesCharacter(std::string_view key) {
  if (key.empty()) return false;
  size_t i = 0;
  return DecodeUtf8(key, i) != U'\uFFFD' && i == key.size();
}

}  // namespace

KeyResult TranslateKey(std::string_view code, std::string_view key, unsigned modifiers) {
  const bool ctrl = (modifiers & kCtrlHeld) != 0;
  const bool alt = (modifiers & kAltHeld) != 0;
  if (alt && (code == "Enter" || code == "NumpadEnter")) return {KeyAction::ToggleFullScreen, {}};
  if (ctrl && code == "F10") return {KeyAction::ToggleMouseGrab, {}};
  for (const CharacterKey& character : kCharacterKeys)
    if (character.code == code)
      return Bytes(std::string(1, static_cast<char>(character.character)));
  const ExtendedKey* extended = Find(kExtendedKeys, code);
  if (extended == nullptr && (modifiers & kNumLockOn) == 0) extended = Find(kKeypadKeys, code);
  if (extended != nullptr) {
    uint8_t scan = ctrl && extended->ctrlScan != 0 ? extended->ctrlScan : extended->scan;
    return Bytes({static_cast<char>(kExtendedPrefix), static_cast<char>(scan)});
  }
  // Ctrl or Alt with a character is the browser's (copy, reload …); both together is AltGr,
  // which types characters on many layouts.
  if (ctrl != alt || !TypesCharacter(key)) return {};
  std::string typed = Utf8ToCp866(key, 0);
  if (typed.empty()) return {};
  return Bytes(typed);
}

}  // namespace zu::web
