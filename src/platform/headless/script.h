// Input scripts of headless runs and tests: the events, the key names and the parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zu::headless {

struct ScriptEvent {
  enum class Kind { Key, Motion, Press, Release, Wait, Shot };
  Kind kind = Kind::Key;
  std::string bytes;   // Key: the console bytes, one character or 0 and a scan code
  int dx = 0, dy = 0;  // Motion, in mickeys
  int buttons = 0;     // Press, Release: 1 left, 2 right, 4 middle
  uint32_t ms = 0;     // Wait
  std::string file;    // Shot
  std::string where;   // "script:line", for messages
};

// The console bytes of a key name ("Enter", "F1", "Ctrl+PgUp", …); false for an unknown name.
bool KeyNameBytes(std::string_view name, std::string& bytes);
// The button bits of "left", "right", "middle" or "both"; 0 for anything else.
int ButtonBits(std::string_view name);

// One script line into its events (none for blank and comment lines). On a fault returns false
// and `error` says what is wrong with the line.
bool ParseScriptLine(std::string_view line, std::vector<ScriptEvent>& events, std::string& error);
// A whole script file; an error names the file and the line.
[[nodiscard]] bool ReadScript(const std::string& path, std::vector<ScriptEvent>& events,
                              std::string& error);

}  // namespace zu::headless
