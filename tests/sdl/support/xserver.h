// Test support for runs in a real X server: Xvfb on a display of its own, child processes,
// and pictures of windows taken from the server.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"

namespace zu::test {

struct XServer {
  pid_t pid = -1;
  std::string display;  // ":N"
};

// Starts Xvfb with a 24-bit screen of `size` ("WIDTHxHEIGHT"); false with the reason when it
// cannot start.
bool StartXServer(XServer& server, std::string& why, const std::string& size = "1280x1024");
void StopXServer(XServer& server);

// Starts `argv` in `directory` with the environment changed by `extraEnvironment` ("NAME=value"
// sets a variable, a bare "NAME" removes it), its output in the given files.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
            const std::string& directory, const std::string& outFile, const std::string& errFile);
// False once the process has ended (it is then reaped).
bool StillRunning(pid_t pid);

// A shell command's standard output, with DISPLAY set to the server's.
std::string RunOnDisplay(const XServer& server, const std::string& command);

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row-major
};

// The window's contents as the server shows them (through xwd); false with the reason.
bool CaptureWindow(const XServer& server, const std::string& windowId, RgbPicture& picture,
                   std::string& why);
// An 8-bit indexed PNG as written by headless shots, through its palette.
RgbPicture PngColours(const std::string& path);
// Pixels that differ (every pixel when the sizes differ).
long CountDifferences(const RgbPicture& a, const RgbPicture& b);
void WritePpm(const RgbPicture& picture, const std::string& path);

}  // namespace zu::test
