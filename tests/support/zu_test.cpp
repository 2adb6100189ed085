/*
 * Gives each test a temporary working directory and a headless platform with font, graphics mode
 * and image frame, then helps it script input and inspect pixels and files. The input helpers each
 * compose script lines and pass them to Queue, which parses them and appends the events to the
 * backend's queue. Failures inside handlers and helpers come out as exceptions, which unwind
 * through the code under test.
 */
#include "zu_test.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/headless/headless_backend.h"
#include "shell/imageframe.h"
#include "ui/layout.h"

namespace zu::test {

namespace {

namespace fs = std::filesystem;

// Taken before SetUp changes directory, so that TearDown can go back.
fs::path startDirectory;

void ThrowExhausted() { throw InputExhausted{}; }

void ThrowEventError(const std::string& message) { throw std::runtime_error(message); }

void Queue(const std::string& scriptLine) {
  std::vector<headless::ScriptEvent> events;
  std::string error;
  if (!headless::ParseScriptLine(scriptLine, events, error))
    throw std::invalid_argument("cannot queue \"" + scriptLine + "\": " + error);
  for (auto& event : events) event.where = "queued \"" + scriptLine + "\"";
  headless::QueueEvents(events);
}

}  // namespace

void PlatformTest::SetUp() {
  startDirectory = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "zu-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary directory";
  // Set only once the directory exists; TearDown takes an empty path to mean there is nothing to
  // undo.
  tempDir = pattern;
  fs::current_path(tempDir);

  headless::Install();
  headless::SetInputExhaustedHandler(ThrowExhausted);
  headless::SetEventErrorHandler(ThrowEventError);
  std::string error;
  ASSERT_TRUE(LoadFont(DefaultFontPath(), error)) << error;
  ASSERT_TRUE(EnterGraphicsMode(error)) << error;
  SetLutMode(0);
  ASSERT_EQ(AllocImageFrame(), 1);
}

void PlatformTest::TearDown() {
  if (tempDir.empty()) return;
  // Leaves the directory before deleting it; otherwise the next SetUp would ask for a current path
  // that no longer exists.
  fs::current_path(startDirectory);
  std::error_code ignored;
  // The error_code overload does not throw, so leftovers that cannot be removed do not fail the
  // test.
  fs::remove_all(tempDir, ignored);
}

void ScreenTest::SetUp() {
  PlatformTest::SetUp();
  // A failed ASSERT only returns from the base SetUp, so without this check the layout would be
  // set up on a half-prepared platform.
  if (HasFatalFailure()) return;
  InitLayout();
}

void QueueKey(const std::string& name) { Queue("key " + name); }

void QueueKeys(std::initializer_list<std::string> names) {
  for (const std::string& name : names) QueueKey(name);
}

void QueueText(const std::string& utf8) { Queue("type " + utf8); }

void QueueMouse(int dx, int dy) { Queue("mouse " + std::to_string(dx) + " " + std::to_string(dy)); }

void QueueClick(const std::string& button) { Queue("click " + button); }
void QueuePress(const std::string& button) { Queue("press " + button); }
void QueueRelease(const std::string& button) { Queue("release " + button); }
void QueueWait(unsigned ms) { Queue("wait " + std::to_string(ms)); }

bool InputPending() { return headless::EventsPending(); }

uint8_t Pixel(int x, int y) { return static_cast<uint8_t>(getpixel(x, y)); }

// Both corners are included: (0,0)-(7,7) covers 64 pixels.
int CountColor(int left, int top, int right, int bottom, int color) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) count += getpixel(x, y) == color;
  return count;
}

// Goes row by row with both corners included: for (0,0)-(9,4), pixel (3,2) lands at index 2 * 10 +
// 3 = 23.
std::vector<uint8_t> CopyRect(int left, int top, int right, int bottom) {
  std::vector<uint8_t> pixels;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pixels.push_back(Pixel(x, y));
  return pixels;
}

void FillFrame(uint8_t value) { std::memset(ImageFrame, value, kFrameBytes); }

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write the file " + name);
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the file " + name);
  std::ostringstream bytes;
  // An empty file makes this insertion set the failbit of `bytes`, but str() still returns the
  // empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

// Splits at every comma and knows no quoting. "a,,b" gives three fields with an empty middle one,
// "a,b," gives two, and an empty line gives a row without fields.
std::vector<std::vector<std::string>> ReadCsv(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(ReadFile(name));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

std::string ReadTerminal(int master) {
  std::string out;
  char buffer[4096];
  // Stops at end of file or at an error; on Linux a terminal's master side reports an error once
  // the other side is closed and drained.
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  return out;
}

uint32_t VirtualMs() { return headless::VirtualMs(); }

}  // namespace zu::test
