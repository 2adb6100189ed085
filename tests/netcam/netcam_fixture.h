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
  }

  // Runs `call` until a message box waits for a key the test has not queued: `idleMs` of
  // waiting without input end it, and the box stays on the screen.
  template <class Call>
  void RunUntilMessageWaits(Call call, uint32_t idleMs = 300) {
    headless::SetIdleMs(idleMs);
    EXPECT_THROW(call(), InputExhausted);
    headless::SetIdleMs(kIdleMs);
  }

  static constexpr uint32_t kIdleMs = 10000;
};

// Programs started by the test find no camera of their own.
class StationsTest : public NetcamTest {
 protected:
  void SetUp() override {
    NetcamTest::SetUp();
    setenv("ZU_CAMERA", "", 1);
    setenv("ZU_RGB_CAMERA", "", 1);
  }
};

// Whether the message box shows `utf8` now (centred in MessageRect, white or black in its
// blink). A text as wide as the box is crossed by the box's edges: up to three letters at each
// edge may be unreadable, and every other letter must be the one expected.
inline bool MessageOnScreen(const std::string& utf8) {
  std::wstring_convert<std::codecvt_utf8<char32_t>, char32_t> utf;
  const std::u32string letters = utf.from_bytes(utf8);
  const int length = static_cast<int>(letters.size());
  const int x = (220 + 419 - 8 * length) / 2;
  auto shows = [&](int color) {
    const std::u32string read = utf.from_bytes(TextAt(x, 254, length, color));
    if (read.size() != letters.size()) return false;
    int unreadable = 0;
    for (int i = 0; i < length; ++i) {
      if (read[i] == U'?' && letters[i] != U'?') ++unreadable;
      else if (read[i] != letters[i]) return false;
    }
    return unreadable <= (8 * length > 200 - 2 * 3 ? 6 : 0);
  };
  return shows(15) || shows(0);
}

}  // namespace zu::test
