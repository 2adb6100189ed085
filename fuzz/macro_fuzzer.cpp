// Keyboard macros on any bytes: F2 replays "zu._f2", which may chain into the other seven.
// Input: counted runs for "zu._f3" … "zu._f9", then "zu._f2". All eight exist, so no message
// waits; a chain may go round for ever, so the replay is taken for a bounded number of keys.
#include <string>

#include "fuzz_platform.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "services/keys.h"

namespace {

// Every byte of the eight files twice over (an extended key is taken in two calls), and more.
constexpr int kMostKeys = 8 * 2 * int(sizeof zu::MacroBuffer) + 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zu::fuzz::Parts parts(data, size);
  for (int number = 3; number <= 9; ++number)
    zu::fuzz::WriteFileHere(("zu._f" + std::to_string(number)).c_str(), parts.Counted());
  zu::fuzz::WriteFileHere("zu._f2", parts.Rest());
  zu::fuzz::TypeKeys("", false);
  // No replay goes on, and what the last input left half read (a scan code owed) is taken.
  zu::MacroPos = zu::MacroLength = 0;
  for (int owed = 0; owed < 2 && zu::GetKey(zu::kPeekKey) != 0; ++owed) zu::GetKey(zu::kTakeKey);
  zu::PushKeyByte(zu::kExtendedPrefix);
  zu::PushKeyByte(zu::kScanF2);
  for (int taken = 0; taken < kMostKeys; ++taken) {
    if (zu::GetKey(zu::kPeekKey) != 0)
      zu::GetKey(zu::kTakeKey);
    else if (zu::MacroLength == 0)
      break;
    // Recording (armed at -1) stays inside the buffer, a replay inside its macro.
    if (zu::MacroPos < -1 || zu::MacroPos >= int(sizeof zu::MacroBuffer) ||
        (zu::MacroLength != 0 && zu::MacroPos >= zu::MacroLength))
      __builtin_trap();
  }
  return 0;
}
