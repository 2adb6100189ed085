// The window, its renderer and texture, and the screen presented through the palette.
#include "platform/sdl/window.h"

#include <algorithm>

#include "platform/graphics.h"

namespace zu::sdl {

namespace {

// Holds the one window with its renderer and texture, and turns the palette-indexed screen into a
// picture in it. OpenWindow builds all three or none, and CloseWindow puts everything back to the
// closed state. Callers ask PresentIfDue repeatedly; it limits the rate and hands over to
// PresentScreen, which converts the pixels into the texture and draws it where PictureRect says.
// Everything here works on the shared `win`, whose null window pointer means closed.
constexpr uint32_t kFrameMs = 16;  // about 60 presentations a second

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool needsRedraw = false;
  bool presentedOnce = false;
  uint32_t lastPresentMs = 0;
};

Window win;

// 6-bit DAC levels to 8 bits, rounded, as in the headless screenshots.
uint32_t Argb(const PaletteEntry& entry) {
  // Adding 31, half of 63, rounds to nearest: level 32 gives (8160 + 31) / 63 = 130, and 63 gives
  // 255.
  auto eightBit = [](uint8_t level) { return static_cast<uint32_t>((level * 255 + 31) / 63); };
  return 0xFF000000u | eightBit(entry.red) << 16 | eightBit(entry.green) << 8 |
         eightBit(entry.blue);
}

void ConvertScreen(uint32_t* out, int pitchPixels) {
  const PaletteEntry* palette = CurrentPalette();
  uint32_t colors[256];
  // The palette is converted once per frame, so each pixel costs only a table lookup.
  for (int i = 0; i < 256; ++i) colors[i] = Argb(palette[i]);
  const uint8_t* in = SurfacePixels();
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* row = in + y * kScreenWidth;
    uint32_t* target = out + y * pitchPixels;
    for (int x = 0; x < kScreenWidth; ++x) target[x] = colors[row[x]];
  }
}

// What a window manager's title bar and frame take beside the drawable area.
constexpr int kDecorationHeight = 40;

// The usable area of the display the window opens on; a display SDL cannot measure counts as
// large enough for the screen at scale 1.
int DisplayScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return FittingScale(usable.w, usable.h);
}

bool Fail(std::string& reason, const char* what) {
  // The reason is copied before CloseWindow, whose SDL calls could replace the error text.
  const char* why = SDL_GetError();
  reason = std::string(what) + ": " + (*why != 0 ? why : "SDL gives no reason");
  CloseWindow();
  return false;
}

}  // namespace

SDL_Rect PictureRect(int outputWidth, int outputHeight) {
  // An output of 1920 × 1080 gives min(3, 2) = 2, so 1280 × 960 at (320, 60). Factor 0 means the
  // area is smaller than the screen: 600 × 470 is limited by its width and gives 600 × 450 at (0,
  // 10).
  int factor = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
  int width, height;
  if (factor >= 1) {
    width = kScreenWidth * factor;
    height = kScreenHeight * factor;
  } else if (outputWidth * 3 <= outputHeight * 4) {
    width = outputWidth;
    height = outputWidth * 3 / 4;
  } else {
    height = outputHeight;
    width = outputHeight * 4 / 3;
  }
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

int FittingScale(int usableWidth, int usableHeight) {
  // Tries scales downwards and stops at 1 even if that does not fit. For 1920 × 1040, scale 3
  // needs 1480 rows and fails; scale 2 needs 1000 and is taken.
  int scale = kLargestScale;
  while (scale > 1 && (kScreenWidth * scale > usableWidth ||
                       kScreenHeight * scale + kDecorationHeight > usableHeight))
    --scale;
  return scale;
}

bool OpenWindow(int scale, std::string& reason) {
  if (win.window != nullptr) return true;
  if (scale == 0) scale = DisplayScale();
  // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  win.window = SDL_CreateWindow("zu", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (win.window == nullptr) return Fail(reason, "cannot open the window");
  win.renderer = SDL_CreateRenderer(win.window, -1, 0);
  if (win.renderer == nullptr)
    win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
  if (win.renderer == nullptr) return Fail(reason, "cannot draw into the window");
  win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (win.texture == nullptr) return Fail(reason, "cannot make the screen texture");
  win.needsRedraw = true;
  win.presentedOnce = false;
  return true;
}

void CloseWindow() {
  // Destroying a renderer also frees its textures, so the texture has to go first.
  if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
  if (win.renderer != nullptr) SDL_DestroyRenderer(win.renderer);
  if (win.window != nullptr) SDL_DestroyWindow(win.window);
  win = Window{};
}

bool WindowOpen() { return win.window != nullptr; }

void SetWindowTitle(const char* title) {
  if (win.window != nullptr) SDL_SetWindowTitle(win.window, title);
}

void ToggleFullScreen() {
  if (win.window == nullptr) return;
  // The desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test recognises
  // it too.
  bool full = (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  win.needsRedraw = true;
}

void WindowNeedsRedraw() { win.needsRedraw = true; }

uint32_t PresentIfDue(uint32_t nowMs) {
  if (win.window == nullptr || !(win.needsRedraw || ScreenChanged())) return 0;
  // Unsigned subtraction stays right when the millisecond counter wraps. With 5 ms gone the caller
  // is told 11; the first picture after opening skips the limit.
  uint32_t since = nowMs - win.lastPresentMs;
  if (win.presentedOnce && since < kFrameMs) return kFrameMs - since;
  PresentScreen();
  win.lastPresentMs = nowMs;
  win.presentedOnce = true;
  return 0;
}

void PresentScreen() {
  if (win.window == nullptr) return;
  ClearScreenChanged();
  win.needsRedraw = false;
  void* pixels;
  int pitch;
  if (SDL_LockTexture(win.texture, nullptr, &pixels, &pitch) == 0) {
    // SDL gives the pitch in bytes, and a row may be longer than the screen is wide.
    ConvertScreen(static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(win.texture);
  }
  int width, height;
  SDL_GetRendererOutputSize(win.renderer, &width, &height);
  SDL_Rect target = PictureRect(width, height);
  SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
  // Clearing paints the borders around the picture black; after a present the old buffer contents
  // cannot be relied on.
  SDL_RenderClear(win.renderer);
  if (target.w > 0 && target.h > 0) SDL_RenderCopy(win.renderer, win.texture, nullptr, &target);
  SDL_RenderPresent(win.renderer);
}

}  // namespace zu::sdl
