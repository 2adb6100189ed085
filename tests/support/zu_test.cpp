// The headless fixture, input queued in the script's words, and readers of screen and files.
#include "zu_test.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/headless/headless_backend.h"
#include "services/imageframe.h"
#include "services/layout.h"

namespace zu::test {

namespace {

namespace fs = std::filesystem;

// Thrown from inside the code that was waiting, the exception unwinds into the test, so a call
// that asks for more input than was queued ends there instead of waiting forever.
void ThrowExhausted() { throw InputExhausted{}; }

void ThrowEventError(const std::string& message) { throw std::runtime_error(message); }

// Each call makes a script of one line, and a line that does not parse throws at the call that
// queued it, before the backend gets anything.
void Queue(const std::string& scriptLine) {
  headless::Script script{"queued \"" + scriptLine + "\"", {}};
  std::string error;
  if (!headless::ParseScriptLine(scriptLine, script.lines, error))
    throw std::invalid_argument("cannot queue \"" + scriptLine + "\": " + error);
  headless::QueueScript(std::move(script));
}

}  // namespace

void PlatformTest::SetUp() {
  folder.emplace("test");
  folder->Enter();

  headless::Install();
  headless::SetInputExhaustedHandler(ThrowExhausted);
  headless::SetEventErrorHandler(ThrowEventError);
  std::string error;
  ASSERT_TRUE(LoadFont(DefaultFontPath(), error)) << error;
  ASSERT_TRUE(EnterGraphicsMode(error)) << error;
  SetLutMode(kGreyForm);
  ASSERT_EQ(AllocImageFrame(), 1);
}

void PlatformTest::TearDown() { folder.reset(); }

void ScreenTest::SetUp() {
  PlatformTest::SetUp();
  // A failed ASSERT returns only from the function it stands in, so without this check InitLayout
  // would run even when the font or the graphics mode was missing.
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

int CountColor(int left, int top, int right, int bottom, int color) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) count += getpixel(x, y) == color;
  return count;
}

// Pixels go row by row, so (x, y) is found at (y - top) * (right - left + 1) + (x - left); both
// edges count, and 0, 0, 639, 479 gives 640 * 480 = 307200 bytes.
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
  bytes << in.rdbuf();
  return bytes.str();
}

// Splitting follows std::getline: "a,,b" gives three fields with an empty one in the middle,
// "a,b," gives only two, and an empty line gives a row without fields.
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

std::vector<std::string> FilesHere() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator("."))
    names.push_back(entry.path().filename());
  // The directory iterator promises no order, so sorting is what lets a test compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// The child answers through a pipe, where a leading '!' marks a failed preparation, so the body's
// own text must not start with one. The body runs in a forked copy: variables it changes and test
// failures it records stay in the child, and only the returned string reaches the test.
std::string OnSmallDisk(unsigned kilobytes, const std::function<std::string()>& body,
                        std::string& unavailable) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("cannot make a pipe");
  const std::string disk = fs::current_path() / "small-disk";
  fs::create_directory(disk);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string said;
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    // The chain stops at the first step that fails. Making all mounts private keeps the tmpfs from
    // spreading to the parent's namespace where mounts are shared.
    if (geteuid() != 0)
      said = "!not root";
    else if (unshare(CLONE_NEWNS) != 0 ||
             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      said = std::string("!no mount namespace: ") + std::strerror(errno);
    else if (mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0 ||
             chdir(disk.c_str()) != 0)
      said = std::string("!no tmpfs: ") + std::strerror(errno);
    else
      said = body();
    const bool sent = write(channel[1], said.data(), said.size()) == ssize_t(said.size());
    // _exit skips the exit handlers and the flushing of stdio, so output buffered before the fork
    // is not printed twice.
    _exit(sent ? 0 : 1);
  }
  // While the parent held a writing end itself, the read loop below would never see the end of the
  // pipe.
  close(channel[1]);
  std::string said;
  char buffer[256];
  // Reading comes before waitpid because a child with more to say than the pipe holds blocks in
  // write until someone reads.
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The tmpfs was mounted only in the child's namespace, so here the directory is still empty and
  // a plain remove is enough.
  fs::remove(disk);
  // The number reported is the raw wait status: an exit code of 1 appears as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child ended with status " + std::to_string(status);
  if (!said.empty() && said[0] == '!') {
    unavailable = said.substr(1);
    return "";
  }
  return said;
}

void FillTheDisk() {
  FILE* filler = std::fopen("filler", "wb");
  if (filler == nullptr) throw std::runtime_error("cannot make the filler");
  // Without a buffer a full disk shows in the result of fwrite itself and not only at fclose.
  setvbuf(filler, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  // Single bytes use up what was too little for a whole block.
  while (std::fwrite(block.data(), 1, 1, filler) == 1) {
  }
  std::fclose(filler);
}

void LimitFileSize(uint64_t bytes) {
  // The default action of SIGXFSZ ends the process; when it is ignored, the write fails with an
  // error the tested code can handle.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = std::min<rlim_t>(bytes, limit.rlim_max);  // the soft limit, so it can be lifted
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file sizes");
}

std::string ReadTerminal(int master) {
  std::string out;
  char buffer[4096];
  // On Linux a read from the master fails with EIO once the last writer has closed, so an error
  // ends the loop just as an end of file does.
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  return out;
}

uint32_t VirtualMs() { return headless::VirtualMs(); }

}  // namespace zu::test
