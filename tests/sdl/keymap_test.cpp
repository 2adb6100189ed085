// The window's keys as console bytes: every mapped key, the window system's hot keys, typed text.
#include "platform/sdl/keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace zu::sdl {
namespace {

// The length comes from count and not from a terminator, because an extended key starts with a
// zero byte that would end a C string at once. A result with another action gives a marker text,
// so one string comparison checks both the action and the bytes.
std::string Bytes(const KeyResult& result) {
  if (result.action != KeyAction::Bytes) return "<no bytes>";
  return std::string(reinterpret_cast<const char*>(result.bytes), result.count);
}

// An extended key is two bytes, zero and then the code. The code may exceed 127, as 132 for
// Ctrl+PgUp does, hence the cast to char.
std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct KeyCase {
  SDL_Scancode scancode;
  uint16_t modifiers;
  // A std::string, since a plain C string could not hold the leading zero of Ext.
  std::string bytes;
};

TEST(KeyTranslation, EveryKeyGivesTheConsoleBytes) {
  // Ctrl adds 35 to the codes of F1 to F9, for example 59 to 94 and 67 to 102. Ctrl+F10 is absent
  // because the window takes it as a hot key. The cursor keys follow no such offset: Left goes
  // from 75 to 115, Right from 77 to 116 and PgUp from 73 to 132, so each needs its own entry.
  const KeyCase cases[] = {
      {SDL_SCANCODE_RETURN, 0, "\r"},
      {SDL_SCANCODE_KP_ENTER, 0, "\r"},
      {SDL_SCANCODE_ESCAPE, 0, "\x1b"},
      {SDL_SCANCODE_BACKSPACE, 0, "\b"},
      {SDL_SCANCODE_TAB, 0, "\t"},
      {SDL_SCANCODE_F1, 0, Ext(59)},
      {SDL_SCANCODE_F2, 0, Ext(60)},
      {SDL_SCANCODE_F3, 0, Ext(61)},
      {SDL_SCANCODE_F4, 0, Ext(62)},
      {SDL_SCANCODE_F5, 0, Ext(63)},
      {SDL_SCANCODE_F6, 0, Ext(64)},
      {SDL_SCANCODE_F7, 0, Ext(65)},
      {SDL_SCANCODE_F8, 0, Ext(66)},
      {SDL_SCANCODE_F9, 0, Ext(67)},
      {SDL_SCANCODE_F10, 0, Ext(68)},
      {SDL_SCANCODE_F1, KMOD_LCTRL, Ext(94)},
      {SDL_SCANCODE_F2, KMOD_RCTRL, Ext(95)},
      {SDL_SCANCODE_F3, KMOD_LCTRL, Ext(96)},
      {SDL_SCANCODE_F4, KMOD_LCTRL, Ext(97)},
      {SDL_SCANCODE_F5, KMOD_LCTRL, Ext(98)},
      {SDL_SCANCODE_F6, KMOD_LCTRL, Ext(99)},
      {SDL_SCANCODE_F7, KMOD_LCTRL, Ext(100)},
      {SDL_SCANCODE_F8, KMOD_LCTRL, Ext(101)},
      {SDL_SCANCODE_F9, KMOD_LCTRL, Ext(102)},
      {SDL_SCANCODE_HOME, 0, Ext(71)},
      {SDL_SCANCODE_UP, 0, Ext(72)},
      {SDL_SCANCODE_PAGEUP, 0, Ext(73)},
      {SDL_SCANCODE_LEFT, 0, Ext(75)},
      {SDL_SCANCODE_RIGHT, 0, Ext(77)},
      {SDL_SCANCODE_END, 0, Ext(79)},
      {SDL_SCANCODE_DOWN, 0, Ext(80)},
      {SDL_SCANCODE_PAGEDOWN, 0, Ext(81)},
      {SDL_SCANCODE_INSERT, 0, Ext(82)},
      {SDL_SCANCODE_DELETE, 0, Ext(83)},
      {SDL_SCANCODE_LEFT, KMOD_LCTRL, Ext(115)},
      {SDL_SCANCODE_RIGHT, KMOD_RCTRL, Ext(116)},
      {SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, Ext(118)},
      {SDL_SCANCODE_PAGEUP, KMOD_LCTRL, Ext(132)},
      {SDL_SCANCODE_HOME, KMOD_LCTRL, Ext(119)},
      {SDL_SCANCODE_END, KMOD_LCTRL, Ext(117)},
      // Ctrl leaves the keys without a Ctrl code of their own alone; so does Shift everywhere.
      {SDL_SCANCODE_UP, KMOD_LCTRL, Ext(72)},
      {SDL_SCANCODE_DELETE, KMOD_LCTRL, Ext(83)},
      {SDL_SCANCODE_F5, KMOD_LSHIFT, Ext(63)},
      {SDL_SCANCODE_RETURN, KMOD_LSHIFT, "\r"},
      // With Num Lock off the keypad is a cursor pad; with it on, its digits come as text.
      {SDL_SCANCODE_KP_7, 0, Ext(71)},
      {SDL_SCANCODE_KP_8, 0, Ext(72)},
      {SDL_SCANCODE_KP_9, 0, Ext(73)},
      {SDL_SCANCODE_KP_4, 0, Ext(75)},
      {SDL_SCANCODE_KP_6, 0, Ext(77)},
      {SDL_SCANCODE_KP_1, 0, Ext(79)},
      {SDL_SCANCODE_KP_2, 0, Ext(80)},
      {SDL_SCANCODE_KP_3, 0, Ext(81)},
      {SDL_SCANCODE_KP_0, 0, Ext(82)},
      {SDL_SCANCODE_KP_PERIOD, 0, Ext(83)},
      {SDL_SCANCODE_KP_4, KMOD_LCTRL, Ext(115)},
      {SDL_SCANCODE_KP_8, KMOD_NUM, "<no bytes>"},
      // Printable keys, Space among them, are typed text, not key presses.
      {SDL_SCANCODE_SPACE, 0, "<no bytes>"},
      {SDL_SCANCODE_A, 0, "<no bytes>"},
      {SDL_SCANCODE_1, KMOD_LSHIFT, "<no bytes>"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Bytes(TranslateKey(c.scancode, c.modifiers)), c.bytes)
        << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers;
}

TEST(KeyTranslation, TheWindowsHotKeysGiveNoBytes) {
  // The action is compared directly, because Bytes would turn both hot keys into the same marker
  // text. The left and the right modifier have to work alike; without it Enter gives a carriage
  // return and F10 gives Ext(68).
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_RETURN, KMOD_LALT).action, KeyAction::ToggleFullScreen);
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_ENTER, KMOD_RALT).action, KeyAction::ToggleFullScreen);
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_F10, KMOD_LCTRL).action, KeyAction::ToggleMouseGrab);
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_F10, KMOD_RCTRL).action, KeyAction::ToggleMouseGrab);
}

TEST(KeyTranslation, TypedTextArrivesAsCp866AndDropsWhatTheCodePageLacks) {
  struct TextCase {
    const char* utf8;
    std::string cp866;
  };
  // Each character the code page has becomes one byte, whatever its length in UTF-8. Small
  // Cyrillic letters lie in two separate runs, so in the greeting и is A8 but р is E0, and Ё and ё
  // stand outside the alphabet's order. Characters without a code vanish without a substitute, and
  // the text after them is still translated. The last expected string is split in two because a
  // hex escape takes every hex digit that follows, and the c would become part of it.
  const TextCase cases[] = {
      {"a", "a"},
      {" ", " "},
      {"Z~", "Z~"},
      {"Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {"ЁёЯя", "\xF0\xF1\x9F\xEF"},
      {"№", "\xFC"},
      {"€", ""},
      {"a€б😀c", "a\xA1" "c"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TranslateText(c.utf8), c.cp866) << c.utf8;
}

}  // namespace
}  // namespace zu::sdl
