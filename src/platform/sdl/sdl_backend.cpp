// The SDL backend: real time, waits that sleep instead of spinning, window and audio together.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/ipx.h"
#include "platform/sdl/input.h"
#include "platform/sdl/tone.h"
#include "platform/sdl/window.h"

namespace zu {

namespace {

// A program waiting for a key looks again this often even when nothing happens.
constexpr uint32_t kLongestWaitMs = 20;
// SDL cannot wait for a descriptor besides its own events: while an IPX socket is open a wait
// is cut into slices of at most this many milliseconds, each spent waiting for a datagram, with
// a look at the window's events between them. A datagram ends a slice at once; a key waits for
// the slice's end, a delay no one notices, and a station idle at its menu wakes a hundred
// times a second instead of a thousand.
constexpr uint32_t kDatagramSliceMs = 10;
// The program's idle loops poll the keyboard and the mouse as fast as they can, as they did on
// DOS. More poll points than this within one millisecond are taken as such a loop, which then
// waits for input instead of spinning a processor core, as long as a program that waits for a
// key would: input, a datagram or a due present cuts the wait short.
constexpr unsigned kBusyPollsPerMs = 16;

struct SdlBackend final : Backend {
  explicit SdlBackend(int scale) : scale(std::max(scale, 0)) {}
  ~SdlBackend() override {
    CloseMode();
    SDL_Quit();
  }

  bool OpenMode(std::string& reason) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      reason = std::string("cannot reach the display: ") + SDL_GetError();
      return false;
    }
    if (!sdl::OpenWindow(scale, reason)) return false;
    sdl::StartInput();
    sdl::OpenTone();
    sdl::PresentIfDue(NowMs());
    return true;
  }

  void CloseMode() override {
    if (!sdl::WindowOpen()) return;
    sdl::CloseTone();
    sdl::StopInput();
    sdl::CloseWindow();
    // Back in text mode the program needs nothing of SDL, and leaving it whole releases what
    // it holds in the window system before the program ends.
    SDL_Quit();
  }

  void Poll(bool waiting) override {
    if (!sdl::WindowOpen()) return;
    uint32_t now = NowMs();
    bool newMs = now != pollMs;
    if (newMs) {
      pollMs = now;
      pollsThisMs = 0;
    }
    TakeEvents(newMs || waiting);
    uint32_t presentIn = sdl::PresentIfDue(now);
    if (waiting) {
      WaitForEvent(presentIn != 0 ? presentIn : kLongestWaitMs);
      sdl::PresentIfDue(NowMs());
    } else if (++pollsThisMs > kBusyPollsPerMs) {
      WaitForEvent(presentIn != 0 ? std::min(presentIn, kLongestWaitMs) : kLongestWaitMs);
    }
  }

  uint32_t NowMs() override {
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

  uint32_t NowSeconds() override { return static_cast<uint32_t>(std::time(nullptr)); }

  // The window stays live through a delay: input is taken and changes are presented.
  void Delay(unsigned ms) override {
    uint32_t end = NowMs() + ms;
    if (!sdl::WindowOpen()) {
      IpxDeliverUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
      return;
    }
    for (;;) {
      TakeEvents(true);
      uint32_t now = NowMs();
      uint32_t presentIn = sdl::PresentIfDue(now);
      if (static_cast<int32_t>(end - now) <= 0) return;
      uint32_t left = end - now;
      WaitForEvent(presentIn != 0 ? std::min(left, presentIn) : left);
    }
  }

  void Tone(unsigned hz) override { sdl::SetTone(hz); }
  void Title(const char* title) override { sdl::SetWindowTitle(title); }

 private:
  // Asking the window system for its events costs more than the rest of a poll point, so it
  // is done once a millisecond; events it has already given are handled at every poll point.
  static void TakeEvents(bool askWindowSystem) {
    if (askWindowSystem) SDL_PumpEvents();
    SDL_Event event;
    while (sdl::WindowOpen() &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      sdl::HandleEvent(event);
  }

  static void WaitForEvent(uint32_t ms) {
    if (IpxSocketsOpen()) {
      WaitForEventOrDatagram(ms);
      return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) {
      sdl::HandleEvent(event);
      TakeEvents(false);
    }
  }

  // A datagram ends the wait as an input event does, and is delivered at once: a server idle
  // at its menu answers without waiting for the next key.
  static void WaitForEventOrDatagram(uint32_t ms) {
    for (uint32_t waited = 0, slice = 0; waited < ms; waited += slice) {
      SDL_Event event;
      if (SDL_PollEvent(&event) != 0) {
        sdl::HandleEvent(event);
        TakeEvents(false);
        return;
      }
      slice = std::min(ms - waited, kDatagramSliceMs);
      if (IpxDeliverWithin(static_cast<long>(slice) * 1000)) return;
    }
  }

  int scale;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  uint32_t pollMs = 0;
  unsigned pollsThisMs = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int scale) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zu: %s\n", SDL_GetError());
    return nullptr;
  }
  // Where no display can be reached SDL falls back to a driver that shows nothing; a window
  // there is a window only when that driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
  if (invisible && (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
    std::fprintf(stderr, "zu: SDL finds no display, only its %s video driver\n", driver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::make_unique<SdlBackend>(scale);
}

}  // namespace zu
