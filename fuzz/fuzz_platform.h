// What the fuzz targets share: the platform booted in memory before the first input, a user at
// the keyboard whom no dialog waits for in vain, a working directory of its own, and a reader
// of the input's parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zu::fuzz {

// Before the first input (libFuzzer's initialization, defined once for every target that links
// this): graphics mode, palette and layout on a screen in memory; the frame is a block of
// exactly 262144 bytes, so that the sanitizers see every byte written outside it. The current
// directory becomes a new temporary one, where the program's own files are written; the paths
// among the fuzzer's arguments (corpus directories, where findings go) are made absolute
// first, so that they still name what they named. Then the target's own preparation runs, for
// a target that defines one.
[[gnu::weak]] void PrepareTarget();

// Says what could not be done, with the system's reason, and ends the run.
[[noreturn]] void Fail(const char* what);

// From now on the user types these bytes, one whenever the keyboard is empty, and then Esc:
// at once when `eager`, or only when the program blocks for a key or lets time pass (a user
// who types while a macro replays stops it).
void TypeKeys(const std::string& keys, bool eager = true);

void WriteFileHere(const char* name, const std::string& bytes);

// The input taken apart from the front: single bytes, counted runs, the rest.
class Parts {
 public:
  Parts(const uint8_t* data, std::size_t size) : data(data), size(size) {}
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Bytes(std::size_t count);
  std::string Counted() { return Bytes(Byte()); }  // a length byte, then that many bytes
  std::string Rest() { return Bytes(size - at); }

 private:
  const uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

}  // namespace zu::fuzz
