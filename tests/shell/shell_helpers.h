// Helpers of the shell tests: argument lists as the program entry receives them, and the text
// of the message box, which blinks between the highlight and the text colour.
#pragma once

#include <string>
#include <vector>

#include "ui/layout.h"
#include "zu_test.h"

namespace zu::test {

// "zu" and the given arguments, with the argv array that points into them.
struct Arguments {
  explicit Arguments(std::vector<std::string> args) : storage(std::move(args)) {
    storage.insert(storage.begin(), "zu");
    for (std::string& a : storage) pointers.push_back(a.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(storage.size()); }
  char** argv() { return pointers.data(); }
  std::vector<std::string> storage;
  std::vector<char*> pointers;
};

// What the message box shows where a text as long as `expected` stands.
inline std::string MessageShown(const std::string& expected) {
  int length = 0;
  for (unsigned char c : expected) length += (c & 0xC0) != 0x80;
  int x = (MessageRect.left + MessageRect.right - CharWidth * length) / 2;
  int y = (MessageRect.top + MessageRect.bottom - CharHeight) / 2;
  std::string shown = TextAt(x, y, length, HighlightColor);
  return shown == expected ? shown : TextAt(x, y, length, TextColor);
}

}  // namespace zu::test
