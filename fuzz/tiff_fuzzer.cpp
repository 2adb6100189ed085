// ReadTiff on any bytes. The frame is a block of exactly 262144 bytes, so that the sanitizers
// see every byte written outside it; the file lives in memory and is reached by its path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "shell/imageframe.h"
#include "sources/tiffreader.h"
#include "ui/layout.h"

namespace {

int fileDescriptor = -1;
std::string filePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zu::headless::Install();
  std::string reason;
  if (!zu::EnterGraphicsMode(reason)) {
    std::fprintf(stderr, "tiff_fuzzer: no graphics mode: %s\n", reason.c_str());
    std::exit(1);
  }
  zu::InitLayout();
  static std::vector<uint8_t> frame(zu::kFrameBytes);
  zu::UseExistingFrame(frame.data());
  fileDescriptor = memfd_create("tiff", 0);
  if (fileDescriptor < 0) {
    std::perror("tiff_fuzzer: memfd_create");
    std::exit(1);
  }
  filePath = "/proc/self/fd/" + std::to_string(fileDescriptor);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ftruncate(fileDescriptor, 0) != 0 ||
      pwrite(fileDescriptor, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  const int16_t result = zu::ReadTiff(filePath.c_str());
  // Every answer is one of the reader's results.
  if (result < -4 || result == 0 || result > 512) std::abort();
  return 0;
}
