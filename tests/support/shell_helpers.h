// Helpers of the shell tests: argument lists as the program entry receives them, and the text
// of the message box, which blinks between the highlight and the text colour.
#pragma once

#include <string>
#include <vector>

#include "platform/farheap.h"
#include "services/imageframe.h"
#include "services/layout.h"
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

// A frame in which every pixel tells where it came from.
inline void FillFramePattern() {
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) ImageFrame[512 * y + x] = static_cast<uint8_t>((x + 3 * y) & 255);
}

// The fixture's frame stays referenced when a test lets the program take another one: a frame
// is never given back, and the leak checker would count it as lost.
inline uint8_t* KeptFixtureFrame = nullptr;
inline void KeepFixtureFrame() {
  if (KeptFixtureFrame == nullptr) KeptFixtureFrame = ImageFrame;
}

// A dialog that cannot save the screen under it leaves its picture behind when it closes, so
// that a test can look at it afterwards; `n` is the dialog's allocation that saves the screen
// (counted from now).
inline void LeaveTheNextDialogOnScreen(unsigned n) { FailFarAllocation(n); }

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
