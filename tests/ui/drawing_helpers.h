// Screen fixtures for the toolkit's tests: plain fills, a pattern that shows a misplaced copy,
// and pixel tables.
#pragma once

#include <initializer_list>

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

}  // namespace zu::test
