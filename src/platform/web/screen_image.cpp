// The screen through the palette into the RGBA pixels a canvas takes.
#include "platform/web/screen_image.h"

#include <cstring>

#include "platform/graphics.h"

namespace zu::web {

void ConvertScreen(uint8_t* rgba) {
  const PaletteEntry* palette = CurrentPalette();
  uint8_t colors[256][4];
  auto eightBit = [](uint8_t level) { return static_cast<uint8_t>((level * 255 + 31) / 63); };
  for (int i = 0; i < 256; ++i) {
    colors[i][0] = eightBit(palette[i].red);
    colors[i][1] = eightBit(palette[i].green);
    colors[i][2] = eightBit(palette[i].blue);
    colors[i][3] = 255;
  }
  const uint8_t* in = SurfacePixels();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i, rgba += 4)
    std::memcpy(rgba, colors[in[i]], 4);
}

}  // namespace zu::web
