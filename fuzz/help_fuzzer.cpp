// The help file on any bytes: its index, then one topic shown and paged through with the keys
// given. Input: the topic, a counted run of keys, then the file.
#include "fuzz_platform.h"
#include "services/help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zu::fuzz::Parts parts(data, size);
  const uint8_t topic = parts.Byte();
  zu::fuzz::TypeKeys(parts.Counted());
  zu::fuzz::WriteFileHere("zu.hlp", parts.Rest());
  zu::LoadHelpIndex("zu.hlp");
  zu::ShowHelp(topic);
  return 0;
}
