// The script's key names, button names and event lines, the reading of a script file, and the
// queue that gives a script's events one at a time.
#include "platform/headless/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"

namespace zu::headless {

namespace {

// Turns script text into compact ScriptLine records and plays them back as single events.
// ReadScript hands each line of the file to ParseScriptLine, which picks a helper by the first
// word; a helper appends its record only once the whole line has been accepted, and reports a
// fault through Fail. Playback keeps no expanded events: the queue holds a line and an event index
// into its front script, Front builds the event there through EventOf, and PopFront moves on by
// EventCount, so those two must agree on every kind. Empty must be false before the functions on
// the front event are called.
struct KeyName {
  const char* name;
  uint8_t code;
  bool extended;  // delivered as 0 and the scan code
};

// Names are compared exactly, case included, so "enter" is unknown. ParseKey takes a single word
// and "#" starts a comment, so a name holding a blank or "#" could not be reached from a script.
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

// The result is a view into the caller's text, valid only as long as that is. "\r" goes from the
// end alone, which lets lines ending in CR LF parse like the others.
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
  // With no blank left `end` is npos; substr(npos) would throw on it, so the rest is emptied by
  // hand. "press  left" gives "press" and leaves "left".
  s = end == std::string_view::npos ? std::string_view() : Trim(s.substr(end));
  return word;
}

template <typename Int>
bool ParseInt(std::string_view word, Int& value) {
  // from_chars accepts no leading blank or "+", and no "-" for an unsigned type.
  if (word.empty()) return false;
  auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end check refuses "12ms", where from_chars stops after 12 without a fault. A number too
  // large for Int is a fault too: 40000 fails for an int16_t.
  return fault == std::errc() && end == word.data() + word.size();
}

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// A word of a bad line in quotes; a word as long as a file's worth of text would bury the
// message, so only its first characters are shown.
constexpr size_t kQuotedCharacters = 40;

std::string Quoted(std::string_view word) {
  size_t end = 0;
  // DecodeUtf8 moves `end` past one character a pass, so the cut falls between characters and not
  // inside one. Forty characters are shown whole; a forty-first brings the ellipsis.
  for (size_t shown = 0; end < word.size() && shown < kQuotedCharacters; ++shown)
    DecodeUtf8(word, end);
  return "\"" + std::string(word.substr(0, end)) + (end < word.size() ? "…\"" : "\"");
}

ScriptLine Make(ScriptLine::Kind kind) {
  ScriptLine line;
  line.kind = kind;
  return line;
}

bool ParseType(std::string_view text, std::vector<ScriptLine>& lines, std::string& error) {
  // A record without text would count as zero events, yet Front would still read index 0 of it.
  if (text.empty()) return Fail(error, "type needs the text to type");
  ScriptLine typed = Make(ScriptLine::Kind::Type);
  typed.text.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // The decoder advances `i`, which is why the loop has no step of its own.
    int byte = Cp866FromCodePoint(DecodeUtf8(text, i));
    if (byte < 0) return Fail(error, "the text holds a character that code page 866 lacks");
    typed.text.push_back(static_cast<char>(byte));
  }
  // The reservation was in UTF-8 bytes, an upper bound: 1000 Cyrillic letters reserve 2000 bytes
  // and fill 1000.
  typed.text.shrink_to_fit();
  lines.push_back(std::move(typed));
  return true;
}

bool ParseButtons(std::string_view command, std::string_view rest,
                  std::vector<ScriptLine>& lines, std::string& error) {
  std::string_view name = NextWord(rest);
  int bits = ButtonBits(name);
  // Zero stands for a missing name as well as an unknown one; words after the name are refused
  // too.
  if (bits == 0 || !rest.empty())
    return Fail(error, std::string(command) + " needs one of left, right, middle, both");
  using Kind = ScriptLine::Kind;
  // The caller passes only three commands, so the last branch means "click".
  ScriptLine line = Make(command == "press"     ? Kind::Press
                         : command == "release" ? Kind::Release
                                                : Kind::Click);
  line.buttons = static_cast<uint8_t>(bits);
  lines.push_back(std::move(line));
  return true;
}

bool ParseKey(std::string_view rest, std::vector<ScriptLine>& lines, std::string& error) {
  ScriptLine key = Make(ScriptLine::Kind::Key);
  std::string_view name = NextWord(rest);
  if (name.empty()) return Fail(error, "key needs a key name");
  if (!KeyNameBytes(name, key.text) || !rest.empty())
    return Fail(error, "unknown key name " + Quoted(name));
  lines.push_back(std::move(key));
  return true;
}

bool ParseMotion(std::string_view rest, std::vector<ScriptLine>& lines, std::string& error) {
  ScriptLine motion = Make(ScriptLine::Kind::Motion);
  // The two declarators are initialised in order, so the first word goes to x and the second to y.
  std::string_view x = NextWord(rest), y = NextWord(rest);
  // The range comes from the int16_t fields: ParseInt fails on whatever they cannot hold.
  if (!ParseInt(x, motion.dx) || !ParseInt(y, motion.dy) || !rest.empty())
    return Fail(error, "mouse needs two whole numbers of mickeys, -32768 to 32767");
  lines.push_back(std::move(motion));
  return true;
}

}  // namespace

bool KeyNameBytes(std::string_view name, std::string& bytes) {
  for (const KeyName& key : kKeys) {
    if (name != key.name) continue;
    // `bytes` is written only on a match. "Enter" gives one byte, "Up" two: the prefix, then the
    // scan code.
    bytes = std::string(1, static_cast<char>(key.code));
    if (key.extended) bytes.insert(bytes.begin(), static_cast<char>(kExtendedPrefix));
    return true;
  }
  return false;
}

int ButtonBits(std::string_view name) {
  return name == "left"     ? kLeftButton
         : name == "right"  ? kRightButton
         : name == "middle" ? kMiddleButton
         : name == "both"   ? kBothButtons
                            : 0;
}

bool ParseScriptLine(std::string_view line, std::vector<ScriptLine>& lines, std::string& error) {
  std::string_view rest = Trim(line);
  if (rest.empty() || rest.front() == '#') return true;
  std::string_view command = NextWord(rest);
  // Typed text is taken as it stands, "#" included; elsewhere "#" starts a comment.
  if (command == "type") return ParseType(rest, lines, error);
  // Without "#" find gives npos and the rest stays whole. The cut is made even inside a word:
  // "shot a#b.png" names the file "a".
  rest = Trim(rest.substr(0, rest.find('#')));
  if (command == "key") return ParseKey(rest, lines, error);
  if (command == "press" || command == "release" || command == "click")
    return ParseButtons(command, rest, lines, error);
  if (command == "mouse") return ParseMotion(rest, lines, error);
  if (command == "wait") {
    ScriptLine wait = Make(ScriptLine::Kind::Wait);
    if (!ParseInt(NextWord(rest), wait.ms) || !rest.empty())
      return Fail(error, "wait needs a whole number of milliseconds");
    lines.push_back(std::move(wait));
    return true;
  }
  if (command == "shot") {
    if (rest.empty()) return Fail(error, "shot needs a file name");
    ScriptLine shot = Make(ScriptLine::Kind::Shot);
    // The whole rest is the name, so it may contain blanks.
    shot.text = std::string(rest);
    lines.push_back(std::move(shot));
    return true;
  }
  return Fail(error, "unknown command " + Quoted(command) +
                         " (key, type, mouse, press, release, click, wait or shot)");
}

namespace {

// One line without its end, as std::getline gives it; false at the end of the file.
bool NextLine(FILE* in, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(in)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  // A blank line still returns true, which keeps the line count right, and so does a last line
  // without "\n". A read error looks like the end here; ReadScript tells them apart.
  return c == '\n' || !line.empty();
}

}  // namespace

// The script may come through a pipe (`--script <(...)`): the platform reads it whole.
bool ReadScript(const std::string& path, Script& script, std::string& error) {
  std::string readFrom, why;
  FILE* in = OpenNamedInput(path, readFrom, why);
  if (in == nullptr) return Fail(error, path + ": cannot read the script: " + why);
  script.source = path;
  std::string line;
  for (uint32_t number = 1; NextLine(in, line); ++number) {
    size_t first = script.lines.size();
    std::string what;
    if (!ParseScriptLine(line, script.lines, what)) {
      std::fclose(in);
      return Fail(error, path + ":" + std::to_string(number) + ": " + what);
    }
    // Blank and comment lines append nothing; without this test they would renumber the previous
    // record, or call back() on an empty vector.
    if (script.lines.size() > first) script.lines.back().number = number;
  }
  // The error flag belongs to the stream, so it is read before the stream is closed.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return Fail(error, path + ": cannot read the script: " + std::strerror(errno));
  return true;
}

size_t EventCount(const ScriptLine& line) {
  switch (line.kind) {
    case ScriptLine::Kind::Type: return line.text.size();
    case ScriptLine::Kind::Click: return 2;  // a press, then a release
    default: return 1;
  }
}

ScriptEvent EventOf(const ScriptLine& line, size_t index) {
  using Kind = ScriptEvent::Kind;
  ScriptEvent event;
  switch (line.kind) {
    case ScriptLine::Kind::Key: event.bytes = line.text; break;
    // Type text is one byte a character, so `index` picks a whole character. The kind stays at its
    // default, Key.
    case ScriptLine::Kind::Type: event.bytes.assign(1, line.text[index]); break;
    case ScriptLine::Kind::Motion:
      event.kind = Kind::Motion;
      event.dx = line.dx;
      event.dy = line.dy;
      break;
    case ScriptLine::Kind::Press: event.kind = Kind::Press; break;
    case ScriptLine::Kind::Release: event.kind = Kind::Release; break;
    case ScriptLine::Kind::Click: event.kind = index == 0 ? Kind::Press : Kind::Release; break;
    case ScriptLine::Kind::Wait:
      event.kind = Kind::Wait;
      event.ms = line.ms;
      break;
    case ScriptLine::Kind::Shot:
      event.kind = Kind::Shot;
      event.file = line.text;
      break;
  }
  event.buttons = line.buttons;
  return event;
}

void Append(ScriptQueue& queue, Script script) {
  // Front indexes the first line without looking, so a script without lines must not enter the
  // queue. The position is left alone: appending does not disturb a half-played front script.
  if (!script.lines.empty()) queue.scripts.push_back(std::move(script));
}

bool Empty(const ScriptQueue& queue) { return queue.scripts.empty(); }

ScriptEvent Front(const ScriptQueue& queue) {
  return EventOf(queue.scripts.front().lines[queue.line], queue.event);
}

std::string FrontWhere(const ScriptQueue& queue) {
  const Script& script = queue.scripts.front();
  const uint32_t number = script.lines[queue.line].number;
  return number == 0 ? script.source : script.source + ":" + std::to_string(number);
}

bool MoreAfterFront(const ScriptQueue& queue) {
  const Script& script = queue.scripts.front();
  // A waiting second script is proof enough of another event, since Append admits none without
  // lines.
  return queue.scripts.size() > 1 || queue.line + 1 < script.lines.size() ||
         queue.event + 1 < EventCount(script.lines[queue.line]);
}

void PopFront(ScriptQueue& queue) {
  const Script& script = queue.scripts.front();
  // For "type ab" then "click left" the (line, event) positions run (0,0), (0,1), (1,0), (1,1),
  // and the next call drops the script.
  if (++queue.event < EventCount(script.lines[queue.line])) return;
  queue.event = 0;
  if (++queue.line < script.lines.size()) return;
  queue.line = 0;
  // This destroys what `script` refers to, so it comes last, with both indices already at 0 for
  // the next script.
  queue.scripts.pop_front();
}

}  // namespace zu::headless
