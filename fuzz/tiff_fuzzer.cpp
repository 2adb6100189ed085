// ReadTiff on any bytes; the file lives in memory and is reached by its path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_platform.h"
#include "sources/tiffreader.h"

namespace {

int fileDescriptor = -1;
std::string filePath;

}  // namespace

void zu::fuzz::PrepareTarget() {
  fileDescriptor = memfd_create("tiff", 0);
  if (fileDescriptor < 0) Fail("tiff fuzz target: memfd_create");
  filePath = "/proc/self/fd/" + std::to_string(fileDescriptor);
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
