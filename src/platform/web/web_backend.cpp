// Poll points that give the page the processor, the page's clock, presenting once a frame.
#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/web/page_calls.h"
#include "platform/web/screen_image.h"

namespace zu {

namespace {

// A program waiting for a key looks again this often even when nothing happens.
constexpr uint32_t kLongestWaitMs = 20;
// The program's idle loops poll the keyboard and the mouse as fast as they can, as they did on
// DOS. More poll points than this within one millisecond are taken as such a loop, which then
// gives the page a millisecond instead of spinning.
constexpr unsigned kBusyPollsPerMs = 16;
// A program busy computing still lets the page draw and take events this often.
constexpr uint32_t kLongestBusyMs = 12;

uint8_t screenImage[kScreenWidth * kScreenHeight * 4];
bool modeOpen = false;

struct WebBackend final : Backend {
  bool OpenMode(std::string&) override {
    modeOpen = true;
    SetMousePresent(true);
    zu_page_graphics_mode(1);
    return true;
  }

  void CloseMode() override {
    if (!modeOpen) return;
    zu_page_tone(0);
    PresentWebScreen();
    modeOpen = false;
    zu_page_graphics_mode(0);
  }

  void Poll(bool waiting) override {
    uint32_t now = NowMs();
    if (now != pollMs) {
      pollMs = now;
      pollsThisMs = 0;
    }
    if (waiting) {
      Idle(kLongestWaitMs);
    } else if (++pollsThisMs > kBusyPollsPerMs) {
      Idle(1);
    } else if (now - lastWaitMs >= kLongestBusyMs) {
      Wait(0);
    }
  }

  uint32_t NowMs() override { return static_cast<uint32_t>(emscripten_get_now() - start); }

  uint32_t NowSeconds() override { return static_cast<uint32_t>(std::time(nullptr)); }

  // The page stays live through a delay: input is taken and changes are presented.
  void Delay(unsigned ms) override {
    uint32_t end = NowMs() + ms;
    for (;;) {
      int32_t left = static_cast<int32_t>(end - NowMs());
      if (left <= 0) return;
      Wait(static_cast<uint32_t>(left));
    }
  }

  void Tone(unsigned hz) override { zu_page_tone(hz); }

 private:
  // The program waits for input; the first time, its main menu is up, and the canvas shows it
  // when the page hears so.
  void Idle(uint32_t ms) {
    if (!idleOnce) {
      idleOnce = true;
      PresentWebScreen();
      zu_page_program_ready();
    }
    Wait(ms, KeyQueueEmpty() && !ProgramHoldsKey());
  }

  void Wait(uint32_t ms, bool idle = false) {
    zu_page_wait(ms, idle ? 1 : 0);
    lastWaitMs = NowMs();
  }

  double start = emscripten_get_now();
  uint32_t pollMs = 0;
  unsigned pollsThisMs = 0;
  uint32_t lastWaitMs = 0;
  bool idleOnce = false;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  // The page's file system starts with a mask that takes every permission away; a file the
  // program makes would then be unreadable, even to the page that offers it for download.
  umask(022);
  return std::make_unique<WebBackend>();
}

void PresentWebScreen() {
  if (!modeOpen || !ScreenChanged()) return;
  ClearScreenChanged();
  web::ConvertScreen(screenImage);
  zu_page_show_screen(screenImage);
}

}  // namespace zu
