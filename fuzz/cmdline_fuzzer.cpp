// The command line on any bytes: up to four arguments, split at zero bytes, read as start-up
// reads them: the switches from the end, then the frame or image named before them. The frame
// is never allocated (the allocation is made to fail), so that no run keeps a frame block; a
// segment that was attached is let go.
#include <sys/shm.h>

#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "platform/farheap.h"
#include "services/imageframe.h"
#include "shell/frameargument.h"
#include "shell/switches.h"

namespace {

constexpr int kMostArguments = 4;
uint8_t* ownFrame = nullptr;

}  // namespace

void zu::fuzz::PrepareTarget() {
  ownFrame = ImageFrame;
  WriteFileHere("pic.tif", "II*");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments = {"zu"};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t from = 0; from <= bytes.size() && arguments.size() <= kMostArguments;) {
    const std::size_t end = std::min(bytes.find('\0', from), bytes.size());
    arguments.push_back(bytes.substr(from, end - from));
    from = end + 1;
  }
  if (size == 0) arguments.pop_back();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  zu::fuzz::TypeKeys("");
  const int left = zu::ReadSwitches(static_cast<int>(arguments.size()), argv.data());
  if (left < 1 || left > static_cast<int>(arguments.size())) __builtin_trap();
  zu::FailFarAllocation(1);
  std::string error;
  // Refused or not, what matters here is which frame the program is left with.
  (void)zu::ProvideImageFrame(left, argv.data(), error);
  zu::FailFarAllocation(0);
  if (zu::ImageFrame != ownFrame) {
    shmdt(zu::ImageFrame);
    zu::UseExistingFrame(ownFrame);
  }
  return 0;
}
