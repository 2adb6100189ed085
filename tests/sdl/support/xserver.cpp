// Xvfb started on a display of its own and stopped, commands run on it, window dumps read.
#include "xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/byteorder.h"
#include "zu_test.h"

// POSIX leaves this declaration to the program. Spawn hands it to execve after putenv has changed
// it.
extern char** environ;

namespace zu::test {

namespace {

// Reads the display number Xvfb writes once it accepts clients.
bool ReadDisplayNumber(int fd, int ms, std::string& number) {
  // The steady clock keeps the deadline independent of changes to the system time.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char c;
  while (std::chrono::steady_clock::now() < end) {
    // Waiting in slices of 100 ms returns to the deadline check; a timeout and an interrupted poll
    // both just try again.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    // End of file means the server ended without reporting a number, so this fails at once instead
    // of using up the time limit. It works because StartXServer closes its own copy of the write
    // end first.
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return !number.empty();
    number.push_back(c);
  }
  return false;
}

// The shift that brings a channel down to bit 0: 0x00FF0000 gives 16. The test for zero keeps an
// empty mask from looping forever and gives 0.
int LowestBit(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// The X window dump format: a header of 32-bit big-endian fields, the window name, the colour
// map, then the pixels row by row.
bool ParseXwd(const std::string& data, RgbPicture& picture, std::string& why) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // 100 bytes are 25 fields, which covers every index read below. Here and in the other failures
  // the comma operator stores the reason and then returns false.
  if (data.size() < 100) return why = "the window dump is too short", false;
  auto field = [&](int i) { return ReadBe32(bytes + 4 * i); };
  uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
  uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  uint32_t masks[3] = {field(14), field(15), field(16)}, colours = field(19);
  if (format != 2 || bitsPerPixel != 32)
    return why = "the window dump is not in 32-bit pixels (format " + std::to_string(format) +
                 ", " + std::to_string(bitsPerPixel) + " bits)",
           false;
  // The header size already includes the window name, and each colour map entry takes 12 bytes, so
  // the pixels start after both.
  size_t offset = headerSize + 12 * size_t{colours};
  if (data.size() < offset + size_t{bytesPerLine} * height)
    return why = "the window dump is cut short", false;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.assign(size_t{width} * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Rows advance by bytesPerLine, not width * 4, since the server may pad them.
      const unsigned char* p = bytes + offset + size_t{y} * bytesPerLine + 4 * x;
      // The header is big-endian in any case, but the pixels follow the byte order it names, where
      // 0 means least significant byte first.
      uint32_t v = byteOrder == 0 ? ReadLe32(p) : ReadBe32(p);
      uint32_t rgb = 0;
      // Red, green and blue are appended in turn, 8 bits each: with the usual masks 0x00FF8040
      // builds up as 0xFF, 0xFF80, 0xFF8040.
      for (uint32_t mask : masks) rgb = rgb << 8 | ((v & mask) >> LowestBit(mask));
      picture.rgb[size_t{y} * width + x] = rgb;
    }
  }
  return true;
}

}  // namespace

// Xvfb picks a free display itself and reports it through the pipe, so runs side by side need not
// agree on numbers. The write end stays open across exec, and its descriptor number is passed as
// text.
bool StartXServer(XServer& server, std::string& why, const std::string& size) {
  const std::string screen = size + "x24";
  int fds[2];
  if (pipe(fds) != 0) return why = "no pipe", false;
  std::string fd = std::to_string(fds[1]);
  pid_t pid = fork();
  if (pid < 0) return why = "cannot fork", false;
  if (pid == 0) {
    close(fds[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the exit handlers and buffered output copied from
    // the test process; the pipe closes with the child, which the parent sees as end of file.
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  bool ready = ReadDisplayNumber(fds[0], 15000, number);
  close(fds[0]);
  // Stored before the check, so that StopXServer can end a server that started but never reported.
  server.pid = pid;
  if (!ready) {
    StopXServer(server);
    return why = "Xvfb did not start (is it installed?)", false;
  }
  server.display = ":" + number;
  return true;
}

void StopXServer(XServer& server) {
  // Makes a second call, or one after a failed start, harmless. It also matters to kill, for which
  // 0 and -1 address whole groups of processes.
  if (server.pid <= 0) return;
  kill(server.pid, SIGTERM);
  if (WaitForExit(server.pid, 5000) == -1) kill(server.pid, SIGKILL);
  server.pid = -1;
}

// The parent returns at once with the child's pid, or -1 when fork fails. Failures in the child
// show only as exit status: 126 for the directory, 127 for the program.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
            const std::string& directory, const std::string& outFile, const std::string& errFile) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // Comes before the files are opened, so relative output paths, and a relative program path, are
  // resolved in the new directory.
  if (chdir(directory.c_str()) != 0) _exit(126);
  // putenv keeps the pointer instead of copying; the strings live on in the child's memory until
  // execve copies them. The parent's environment is untouched.
  for (const std::string& setting : extraEnvironment) putenv(const_cast<char*>(setting.c_str()));
  int in = open("/dev/null", O_RDONLY);
  int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // Does not search PATH, so argv[0] must be a path to the program.
  execve(args[0], args.data(), environ);
  _exit(127);
}

// waitpid gives 0 only while the child runs. The call that finds it ended also consumes its exit
// status, which a later wait can no longer obtain.
bool StillRunning(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

std::string RunOnDisplay(const XServer& server, const std::string& command) {
  // The shell runs this line, so `command` may be a pipeline; DISPLAY then applies to its first
  // program and the discarded error output to its last.
  std::string line = "DISPLAY=" + server.display + " " + command + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The exit status is dropped, so callers recognise failure by empty output.
  pclose(pipe);
  return out;
}

bool CaptureWindow(const XServer& server, const std::string& windowId, RgbPicture& picture,
                   std::string& why) {
  std::string dump = RunOnDisplay(server, "xwd -silent -id " + windowId);
  if (dump.empty()) return why = "xwd gave no picture of window " + windowId, false;
  return ParseXwd(dump, picture, why);
}

RgbPicture PngColours(const std::string& path) {
  PngImage png = ReadPng(path);
  RgbPicture picture;
  picture.width = static_cast<int>(png.width);
  picture.height = static_cast<int>(png.height);
  for (uint8_t index : png.pixels) {
    const PngImage::Colour& c = png.palette.at(index);
    picture.rgb.push_back(uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
  }
  return picture;
}

long CountDifferences(const RgbPicture& a, const RgbPicture& b) {
  // Pictures of different sizes count as wholly different, by the area of `a`: 640 x 480 gives
  // 307200.
  if (a.width != b.width || a.height != b.height) return long{a.width} * a.height;
  long differences = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) differences += a.rgb[i] != b.rgb[i];
  return differences;
}

void WritePpm(const RgbPicture& picture, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  for (uint32_t rgb : picture.rgb) {
    // Each cast keeps the low 8 bits, so 0x123456 is written as the bytes 12 34 56.
    char pixel[3] = {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8),
                     static_cast<char>(rgb)};
    out.write(pixel, 3);
  }
}

}  // namespace zu::test
