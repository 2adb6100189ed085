// Fixtures for the toolkit's tests: plain fills, a pattern that shows a misplaced copy, pixel
// tables, and a backend that watches what the program does between poll points.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "zu_test.h"

namespace zu::test {

inline constexpr int kBackground = 200;

inline void Fill(int left, int top, int right, int bottom, int color) {
  setfillstyle(SOLID_FILL, color);
  bar(left, top, right, bottom);
}

// Neighbouring pixels differ, so a copy from the wrong place shows. Colours the toolkit draws
// with (0, 3, 7, 9, 14, 15) never appear, so counting them finds only what was drawn.
inline void Pattern(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) putpixel(x, y, 16 + (x * 7 + y * 13) % 240);
}

struct ExpectedPixel {
  int x, y, color;
};

inline void ExpectPixels(std::initializer_list<ExpectedPixel> pixels) {
  for (const auto& p : pixels)
    EXPECT_EQ(Pixel(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
}

// Passes everything on to the test's backend; install with SetBackend and put the inner one
// back before the test ends. Subclasses look at the calls they care about.
struct WatchingBackend : Backend {
  Backend& inner = CurrentBackend();
  bool OpenMode(std::string& reason) override { return inner.OpenMode(reason); }
  void CloseMode() override { inner.CloseMode(); }
  void Poll(bool waiting) override { inner.Poll(waiting); }
  uint32_t NowMs() override { return inner.NowMs(); }
  uint32_t NowSeconds() override { return inner.NowSeconds(); }
  void Delay(unsigned ms) override { inner.Delay(ms); }
  void Tone(unsigned hz) override { inner.Tone(hz); }
};

// Copies a rectangle of the screen at every poll point, to see what a dialog showed while it
// was open.
struct ScreenProbe final : WatchingBackend {
  explicit ScreenProbe(Rect area) : area(area) {}
  void Poll(bool waiting) override {
    WatchingBackend::Poll(waiting);
    shots.push_back({inner.NowMs(), CopyRect(area.left, area.top, area.right, area.bottom)});
  }
  // The copy taken last at or before `ms`.
  const std::vector<uint8_t>& At(uint32_t ms) const {
    const std::vector<uint8_t>* found = &shots.front().second;
    for (const auto& [when, pixels] : shots)
      if (when <= ms) found = &pixels;
    return *found;
  }
  uint8_t PixelAt(uint32_t ms, int x, int y) const {
    return At(ms)[(y - area.top) * (area.right - area.left + 1) + (x - area.left)];
  }
  int CountAt(uint32_t ms, int left, int top, int right, int bottom, int color) const {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) count += PixelAt(ms, x, y) == color;
    return count;
  }
  Rect area;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> shots;
};

}  // namespace zu::test
