// The SDL fixture: the backend booted off-screen, events pushed into SDL's queue, the window read.
#include "sdl_fixture.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"

namespace zu::test {

// The order matters: SDL reads the driver variables while the backend starts, so they are set
// before MakeSdlBackend, and the backend is installed before graphics mode is entered through it.
void SdlTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The software renderer keeps the presented picture where it can be read back.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // The last argument 0 leaves a value that is already set, so a derived fixture can choose its
  // own audio driver first.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  backend = MakeSdlBackend(2);
  ASSERT_NE(backend, nullptr);
  SetBackend(backend.get());
  std::string reason;
  ASSERT_TRUE(EnterGraphicsMode(reason)) << reason;
}

// Undoes SetUp in reverse: graphics mode ends while the backend is still installed, and the global
// pointer is cleared before the object it refers to is destroyed.
void SdlTest::TearDown() {
  restorecrtmode();
  SetBackend(nullptr);
  backend.reset();
}

// A repeat pushes only a key-down, because a held key has not been released; otherwise the same
// event is reused for the key-up.
void PushKey(SDL_Scancode scancode, uint16_t modifiers, bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  if (!repeat) SDL_PushEvent(&event);
}

// The event holds a fixed array, so longer text is cut to fit and stays null-terminated.
void PushText(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  SDL_PushEvent(&event);
}

// Only the relative movement is filled in; the absolute position stays 0.
void PushMotion(int dx, int dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

void PushButton(uint8_t button, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

void PushWindowEvent(uint8_t type) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = type;
  event.window.windowID = SDL_GetWindowID(TheWindow());
  SDL_PushEvent(&event);
}

// An extended key arrives as a zero byte and then its code, so the result may contain zeros: Down
// gives "\0P". Compare it with a string of explicit length.
std::string TakeQueuedBytes() {
  std::string bytes;
  while (kbhit()) bytes.push_back(static_cast<char>(getch()));
  return bytes;
}

SDL_Window* TheWindow() {
  // The backend's window is the only one open; SDL numbers windows from 1 in order of opening.
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  ADD_FAILURE() << "no window is open";
  return nullptr;
}

WindowPicture ReadWindow() {
  WindowPicture picture;
  SDL_Renderer* renderer = SDL_GetRenderer(TheWindow());
  SDL_GetRendererOutputSize(renderer, &picture.width, &picture.height);
  // One element per output pixel, rows without padding, hence the pitch of width * 4 below: 1280 x
  // 960 at scale 2 needs 1,228,800 elements.
  picture.argb.resize(static_cast<size_t>(picture.width) * picture.height);
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.argb.data(),
                                 picture.width * 4),
            0)
      << SDL_GetError();
  return picture;
}

}  // namespace zu::test
