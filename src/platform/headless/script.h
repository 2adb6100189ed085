// Input scripts of headless runs and tests: the events, the key names, the parser, the queue.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zu::headless {

// One event as the backend delivers it.
struct ScriptEvent {
  enum class Kind { Key, Motion, Press, Release, Wait, Shot };
  Kind kind = Kind::Key;
  std::string bytes;   // Key: the console bytes, one character or 0 and a scan code
  int dx = 0, dy = 0;  // Motion, in mickeys
  int buttons = 0;     // Press, Release: 1 left, 2 right, 4 middle
  uint32_t ms = 0;     // Wait
  std::string file;    // Shot
};

// The events of one script line as the line holds them. A typed text stays text and gives its
// keys one at a time as they are read: a script costs a few bytes an event, not a record each.
struct ScriptLine {
  enum class Kind : uint8_t { Key, Type, Motion, Press, Release, Click, Wait, Shot };
  Kind kind = Kind::Key;
  uint8_t buttons = 0;     // Press, Release, Click
  int16_t dx = 0, dy = 0;  // Motion
  uint32_t ms = 0;         // Wait
  uint32_t number = 0;     // its line in the script file; 0 when it comes from none
  std::string text;        // Key: its console bytes; Type: the CP866 characters; Shot: the file
};

// A script ready to run: where it comes from, for messages, and its lines that give events.
struct Script {
  std::string source;
  std::vector<ScriptLine> lines;
};

// The console bytes of a key name ("Enter", "F1", "Ctrl+PgUp", …); false for an unknown name.
bool KeyNameBytes(std::string_view name, std::string& bytes);
// The button bits of "left", "right", "middle" or "both"; 0 for anything else.
int ButtonBits(std::string_view name);

// One script line, appended to `lines` unless it is blank or a comment. On a fault returns
// false and `error` says what is wrong with the line, quoting at most a short part of it.
bool ParseScriptLine(std::string_view line, std::vector<ScriptLine>& lines, std::string& error);
// A whole script file; an error names the file and the line.
[[nodiscard]] bool ReadScript(const std::string& path, Script& script, std::string& error);

// How many events a line gives, and the one at `index` (below that count).
size_t EventCount(const ScriptLine& line);
ScriptEvent EventOf(const ScriptLine& line, size_t index);

// Scripts waiting to run, read one event at a time.
struct ScriptQueue {
  std::deque<Script> scripts;  // none without lines
  size_t line = 0;             // the front event's line in the front script
  size_t event = 0;            // and its index among that line's events
};

void Append(ScriptQueue& queue, Script script);
bool Empty(const ScriptQueue& queue);
// The front event, where it comes from ("script:line"), and whether another one follows it;
// only on a queue that is not empty.
ScriptEvent Front(const ScriptQueue& queue);
std::string FrontWhere(const ScriptQueue& queue);
bool MoreAfterFront(const ScriptQueue& queue);
void PopFront(ScriptQueue& queue);

}  // namespace zu::headless
