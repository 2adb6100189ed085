// The script's key names, button names and event lines, and the reading of a script file.
#include "platform/headless/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include "platform/cp866.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"

namespace zu::headless {

namespace {

// One key a script can name. For an extended key the code is a scan code, otherwise the character
// itself.
struct KeyName {
  const char* name;
  uint8_t code;
  bool extended;  // delivered as 0 and the scan code
};

// Names match exactly, case included. None may hold a blank or "#", because ParseScriptLine cuts
// the line at both before looking a name up.
constexpr KeyName kKeys[] = {
    {"Enter", kEnterKey, false},        {"Esc", kEscKey, false},
    {"Tab", kTabKey, false},            {"Backspace", kBackspaceKey, false},
    {"Space", kSpaceKey, false},        {"Up", kScanUp, true},
    {"Down", kScanDown, true},          {"Left", kScanLeft, true},
    {"Right", kScanRight, true},        {"Home", kScanHome, true},
    {"End", kScanEnd, true},            {"PgUp", kScanPgUp, true},
    {"PgDn", kScanPgDn, true},          {"Ins", kScanInsert, true},
    {"Del", kScanDelete, true},         {"F1", kScanF1, true},
    {"F2", kScanF2, true},              {"F3", kScanF3, true},
    {"F4", kScanF4, true},              {"F5", kScanF5, true},
    {"F6", kScanF6, true},              {"F7", kScanF7, true},
    {"F8", kScanF8, true},              {"F9", kScanF9, true},
    {"F10", kScanF10, true},            {"Ctrl+F1", kScanCtrlF1, true},
    {"Ctrl+F2", kScanCtrlF2, true},     {"Ctrl+F3", kScanCtrlF3, true},
    {"Ctrl+F4", kScanCtrlF4, true},     {"Ctrl+F5", kScanCtrlF5, true},
    {"Ctrl+F6", kScanCtrlF6, true},     {"Ctrl+F7", kScanCtrlF7, true},
    {"Ctrl+F8", kScanCtrlF8, true},     {"Ctrl+F9", kScanCtrlF9, true},
    {"Ctrl+Left", kScanCtrlLeft, true}, {"Ctrl+Right", kScanCtrlRight, true},
    {"Ctrl+PgUp", kScanCtrlPgUp, true}, {"Ctrl+PgDn", kScanCtrlPgDn, true},
};

// Strips a trailing carriage return too, so lines of a script with CR LF ends, which ReadScript
// reads in binary mode, parse like the others. The result is a view into the caller's text and
// lives no longer than it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  // What remains is trimmed as well, so the callers can tell by rest.empty() that no further word
  // follows.
  s = end == std::string_view::npos ? std::string_view() : Trim(s.substr(end));
  return word;
}

// Takes the word only if all of it is a number that fits Int. The type of the variable passed in
// thus sets the accepted range.
template <typename Int>
bool ParseInt(std::string_view word, Int& value) {
  if (word.empty()) return false;
  auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character that is no digit: "12ms" yields 12 without a fault,
  // but end then points at the "m" and the word is refused.
  return fault == std::errc() && end == word.data() + word.size();
}

// Always returns false, so that a parser can set the message and leave in one statement.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

ScriptEvent Make(ScriptEvent::Kind kind) {
  ScriptEvent event;
  event.kind = kind;
  return event;
}

// Makes one key event per character instead of one for the whole text, so the backend delivers
// each only after the one before was taken.
bool ParseType(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
  if (text.empty()) return Fail(error, "type needs the text to type");
  // The loop has no step of its own: DecodeUtf8 moves i past the character it reads.
  for (size_t i = 0; i < text.size();) {
    int byte = Cp866FromCodePoint(DecodeUtf8(text, i));
    // Keys made from the characters before this one stay in events when the call fails.
    if (byte < 0) return Fail(error, "the text holds a character that code page 866 lacks");
    ScriptEvent key = Make(ScriptEvent::Kind::Key);
    key.bytes.assign(1, static_cast<char>(byte));
    events.push_back(key);
  }
  return true;
}

// Serves press, release and click. The name must be the only word left on the line.
bool ParseButtons(std::string_view command, std::string_view rest,
                  std::vector<ScriptEvent>& events, std::string& error) {
  std::string_view name = NextWord(rest);
  int bits = ButtonBits(name);
  if (bits == 0 || !rest.empty())
    return Fail(error, std::string(command) + " needs one of left, right, middle, both");
  ScriptEvent press = Make(ScriptEvent::Kind::Press), release = Make(ScriptEvent::Kind::Release);
  press.buttons = release.buttons = bits;
  // A click passes both tests and gives two events, the press first; press and release each pass
  // one.
  if (command != "release") events.push_back(press);
  if (command != "press") events.push_back(release);
  return true;
}

}  // namespace

// Enter gives one byte and F1 two, the prefix and then the scan code. An unknown name leaves bytes
// as they were.
bool KeyNameBytes(std::string_view name, std::string& bytes) {
  for (const KeyName& key : kKeys) {
    if (name != key.name) continue;
    bytes = std::string(1, static_cast<char>(key.code));
    if (key.extended) bytes.insert(bytes.begin(), static_cast<char>(kExtendedPrefix));
    return true;
  }
  return false;
}

// Returns 0 for an unknown name, which ParseButtons takes as an error.
int ButtonBits(std::string_view name) {
  return name == "left"     ? kLeftButton
         : name == "right"  ? kRightButton
         : name == "middle" ? kMiddleButton
         : name == "both"   ? kBothButtons
                            : 0;
}

// Appends the events of one line: none for a blank or comment line, one per character for type,
// two for click, one for the other commands. The where field is left for ReadScript to fill.
bool ParseScriptLine(std::string_view line, std::vector<ScriptEvent>& events, std::string& error) {
  std::string_view rest = Trim(line);
  if (rest.empty() || rest.front() == '#') return true;
  std::string_view command = NextWord(rest);
  // Typed text is taken as it stands, "#" included; elsewhere "#" starts a comment.
  if (command == "type") return ParseType(rest, events, error);
  // Without a "#" find gives npos and substr keeps the whole rest. With one, everything after it
  // goes, so a shot's file name cannot contain "#".
  rest = Trim(rest.substr(0, rest.find('#')));
  if (command == "key") {
    ScriptEvent key = Make(ScriptEvent::Kind::Key);
    std::string_view name = NextWord(rest);
    if (name.empty()) return Fail(error, "key needs a key name");
    // Words left after the name are refused too, so "key Enter Enter" is an error and does not
    // press the key twice.
    if (!KeyNameBytes(name, key.bytes) || !rest.empty())
      return Fail(error, "unknown key name \"" + std::string(name) + "\"");
    events.push_back(key);
    return true;
  }
  if (command == "press" || command == "release" || command == "click")
    return ParseButtons(command, rest, events, error);
  if (command == "mouse") {
    ScriptEvent motion = Make(ScriptEvent::Kind::Motion);
    // Being 16 bits wide, these make ParseInt refuse a number outside the range the message gives,
    // such as 40000.
    int16_t dx = 0, dy = 0;
    std::string_view x = NextWord(rest), y = NextWord(rest);
    if (!ParseInt(x, dx) || !ParseInt(y, dy) || !rest.empty())
      return Fail(error, "mouse needs two whole numbers of mickeys, -32768 to 32767");
    motion.dx = dx;
    motion.dy = dy;
    events.push_back(motion);
    return true;
  }
  if (command == "wait") {
    ScriptEvent wait = Make(ScriptEvent::Kind::Wait);
    // NextWord shortens rest before the second test looks at it, so that test sees only what
    // follows the number.
    if (!ParseInt(NextWord(rest), wait.ms) || !rest.empty())
      return Fail(error, "wait needs a whole number of milliseconds");
    events.push_back(wait);
    return true;
  }
  if (command == "shot") {
    if (rest.empty()) return Fail(error, "shot needs a file name");
    ScriptEvent shot = Make(ScriptEvent::Kind::Shot);
    // The whole rest of the line is the name, so it may contain blanks.
    shot.file = std::string(rest);
    events.push_back(shot);
    return true;
  }
  return Fail(error, "unknown command \"" + std::string(command) +
                         "\" (key, type, mouse, press, release, click, wait or shot)");
}

// Stops at the first bad line; events from the lines before it remain in the vector.
bool ReadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot read the script: " + std::strerror(errno));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A line can add several events or none. Marking from this index on gives all of its events,
    // and no earlier ones, this line's place.
    size_t first = events.size();
    std::string what;
    if (!ParseScriptLine(line, events, what))
      return Fail(error, path + ":" + std::to_string(number) + ": " + what);
    for (size_t i = first; i < events.size(); ++i)
      events[i].where = path + ":" + std::to_string(number);
  }
  // getline also returns false at the normal end of the file; only bad() tells a read fault from
  // it.
  if (in.bad()) return Fail(error, path + ": cannot read the script: " + std::strerror(errno));
  return true;
}

}  // namespace zu::headless
