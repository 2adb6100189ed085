// Test support: a fixture that boots the headless platform, input queued like a script,
// and readers for pixels, palette and text on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "temporary_folder.h"

namespace zu::test {

// Boots the headless backend in test mode (input running out throws InputExhausted), loads
// the font, enters graphics mode and runs the first SetLutMode. Each test runs in its own
// process, so globals start fresh; the fixture also makes a fresh temporary directory the
// current directory and removes it afterwards.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::optional<TemporaryFolder> folder;
};

// PlatformTest plus InitLayout: the screen as the program sees it after start-up step 3.
class ScreenTest : public PlatformTest {
 protected:
  void SetUp() override;
};

struct InputExhausted {};

// A backend that cannot provide the graphics mode and gives `reason` (tests of start-up).
struct RefusingBackend final : Backend {
  std::string reason = "no display";
  bool OpenMode(std::string& why) override {
    why = reason;
    return false;
  }
  void CloseMode() override {}
  void Poll(bool) override {}
  uint32_t NowMs() override { return 0; }
  uint32_t NowSeconds() override { return 0; }
  void Delay(unsigned) override {}
  void Tone(unsigned) override {}
};  // thrown when the program waits for input the test did not queue

// Input, in the headless script's words: "Enter", "Esc", "Up", "F1", "Ctrl+F2", …
void QueueKey(const std::string& name);
void QueueKeys(std::initializer_list<std::string> names);
void QueueText(const std::string& utf8);
void QueueMouse(int dx, int dy);
void QueueClick(const std::string& button);  // "left", "right", "middle", "both"
void QueuePress(const std::string& button);
void QueueRelease(const std::string& button);
void QueueWait(unsigned ms);
bool InputPending();  // queued events not yet taken

uint8_t Pixel(int x, int y);
// Counts pixels of colour `color` in the inclusive rectangle.
int CountColor(int left, int top, int right, int bottom, int color);
// Reads `length` characters of text drawn at (x, y) in colour `color` by matching glyphs;
// unknown cells read as '?'. Returns UTF-8.
std::string TextAt(int x, int y, int length, int color);
std::vector<uint8_t> CopyRect(int left, int top, int right, int bottom);
void FillFrame(uint8_t value);  // every byte of the ImageFrame
void WriteFile(const std::string& name, const std::string& bytes);
std::string ReadFile(const std::string& name);
// A CSV file without quoted fields: its rows, each split at the commas.
std::vector<std::vector<std::string>> ReadCsv(const std::string& name);
// The names in the current directory, sorted: what a failed write must not leave behind.
std::vector<std::string> FilesHere();
// Runs `body` in a child process whose current directory is a fresh tmpfs of `kilobytes`,
// mounted in a mount namespace of the child's own, so that it goes with the child. Returns
// what the body returned ("" for success), or sets `unavailable` to why no such disk could be
// had (not root, no namespaces), for the test to skip.
std::string OnSmallDisk(unsigned kilobytes, const std::function<std::string()>& body,
                        std::string& unavailable);
// Writes the file "filler" until the disk of the current directory has no byte left.
void FillTheDisk();
// From now on files grow to `bytes` only and a write beyond fails, as on a full disk
// (RLIM_INFINITY lifts the limit again).
void LimitFileSize(uint64_t bytes);
// What the other end of a pseudo-terminal wrote, read until no writer is left: the terminal
// driver may hand it over in any number of reads.
std::string ReadTerminal(int master);
uint32_t VirtualMs();

// A PNG file as written by shots: size, bit depth, whether indexed, palette and pixels.
struct PngImage {
  unsigned width = 0, height = 0;
  int depth = 0;
  bool indexed = false;
  struct Colour { uint8_t red, green, blue; };
  std::vector<Colour> palette;
  std::vector<uint8_t> pixels;  // row-major, one byte a pixel for 8-bit files
};
PngImage ReadPng(const std::string& path);  // a test failure and an empty image when missing

}  // namespace zu::test
