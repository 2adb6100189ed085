// The parameter and limits files on any bytes, read as at start-up. Input: a counted run for
// the parameter file, then the limits file.
#include "fuzz_platform.h"
#include "services/settings.h"
#include "services/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zu::fuzz::Parts parts(data, size);
  zu::fuzz::WriteFileHere("zu.prm", parts.Counted());
  zu::fuzz::WriteFileHere("zu.prx", parts.Rest());
  zu::fuzz::TypeKeys("");
  if (zu::ReadSettingsFile(zu::ParamTable) != 1 || zu::ReadSettingsFile(zu::LimitTable) != 1)
    __builtin_trap();  // a file that was opened always closes
  return 0;
}
