// Inside the platform: the surface bytes and the drawing state shared by the graphics sources.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace zu::surface {

struct DrawingState {
  uint8_t color = 255;
  uint8_t fillColor = 255;
  uint16_t linePattern = 0xFFFF;  // bit 15 first, one bit per pixel along a line
  int writeMode = COPY_PUT;
  int horizontal = LEFT_TEXT;
  int vertical = TOP_TEXT;
  int x = 0, y = 0;  // current position
};

extern uint8_t pixels[kSurfaceHeight][kScreenWidth];
extern DrawingState state;

inline bool Inside(long x, long y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kSurfaceHeight;
}

// Records that rows top … bottom were written; only the visible ones count as a change.
void Touch(long top, long bottom);
void LoadDefaultPalette();

}  // namespace zu::surface
