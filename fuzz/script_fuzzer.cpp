// Headless scripts on any bytes: the whole file read as a run reads it.
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zu::fuzz::WriteFileHere("run.zus", zu::fuzz::Parts(data, size).Rest());
  zu::headless::Script script;
  std::string error;
  // A script is read whole or refused with a message that names the place.
  if (!zu::headless::ReadScript("run.zus", script, error) && error.rfind("run.zus", 0) != 0)
    __builtin_trap();
  return 0;
}
