// The screen as after start-up, on a network of the test's own where the system allows it,
// with the camera protocol's broadcasts on the loopback network.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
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
  // waiting without input end it, and the box stays on the screen. The screen is cleared
  // first, so that nothing drawn before can pass for the text.
  template <class Call>
  void RunUntilMessageWaits(Call call, uint32_t idleMs = 300) {
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, getmaxx(), getmaxy());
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

// Whether the message box shows `utf8` now (centred on column 319.5, row 254, white or black in
// its blink), pixel for pixel against the text drawn in the rows below the visible screen. A
// line's ending "\n" is not drawn; the box is as wide as the text needs, clear of its frame.
inline bool MessageOnScreen(std::string utf8) {
  while (!utf8.empty() && utf8.back() == '\n') utf8.pop_back();
  const std::string text = Utf8ToCp866(utf8);
  const int width = textwidth(text.c_str());
  const int x = (220 + 419 - width) / 2, y = 254, drawn = 700;
  const int color = getcolor();
  int horizontal = 0, vertical = 0;
  gettextjustify(horizontal, vertical);
  setfillstyle(SOLID_FILL, 0);
  bar(x, drawn, x + width - 1, drawn + 7);
  setcolor(1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(x, drawn, text.c_str());
  setcolor(color);
  settextjustify(horizontal, vertical);
  auto shows = [&](int ink) {
    for (int dy = 0; dy < 8; ++dy)
      for (int px = x; px < x + width; ++px) {
        if ((getpixel(px, y + dy) == ink) != (getpixel(px, drawn + dy) == 1)) return false;
      }
    return true;
  };
  return shows(15) || shows(0);
}

}  // namespace zu::test
