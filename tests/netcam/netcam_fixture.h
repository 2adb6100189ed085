// The screen as after start-up, on a network of the test's own where the system allows it,
// with the camera protocol's broadcasts on the loopback network.
#pragma once

#include <codecvt>
#include <cstdlib>
#include <locale>
#include <string>

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "private_network.h"
#include "zu_test.h"

namespace zu::test {

class NetcamTest : public ScreenTest {
 protected:
  void SetUp() override {
    EnterPrivateNetwork();
    setenv("ZU_IPX_BROADCAST", "127.255.255.255", 1);
    unsetenv("ZU_IPX");
    ScreenTest::SetUp();
    // A message waits for a key; a test that leaves it waiting ends it soon.
    headless::SetIdleMs(300);
  }
};

// Whether the message box shows `utf8` now (centred in MessageRect (220,239)-(419,278), white or
// black in its blink). A text as wide as the box has its first and last letters under the
// box's frame, and only the letters between are read.
inline bool MessageOnScreen(const std::string& utf8) {
  const std::u32string letters = std::wstring_convert<std::codecvt_utf8<char32_t>, char32_t>().from_bytes(utf8);
  const int length = static_cast<int>(letters.size());
  const int x = (220 + 419 - 8 * length) / 2;
  const int hidden = 8 * length >= 200 - 4 ? 1 : 0;
  auto shows = [&](int color) {
    const std::string read = TextAt(x + 8 * hidden, 254, length - 2 * hidden, color);
    return read == std::wstring_convert<std::codecvt_utf8<char32_t>, char32_t>().to_bytes(
                       letters.substr(hidden, letters.size() - 2 * hidden));
  };
  return shows(15) || shows(0);
}

}  // namespace zu::test
