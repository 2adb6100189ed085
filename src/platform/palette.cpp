// The 256 palette entries and the VGA default palette loaded with the mode.
#include <array>

#include "platform/graphics.h"
#include "platform/surface.h"

namespace zu {

namespace {

std::array<PaletteEntry, 256> palette;

// The colour wheel of the VGA default palette: 24 hues running blue → magenta → red →
// yellow → green → cyan → blue, built from five levels of one intensity and saturation.
void PutWheel(int first, const std::array<uint8_t, 5>& level) {
  static constexpr uint8_t kRed[24] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                       4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr uint8_t kGreen[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3,
                                         4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 1};
  static constexpr uint8_t kBlue[24] = {4, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
  for (int i = 0; i < 24; ++i)
    palette[first + i] = {level[kRed[i]], level[kGreen[i]], level[kBlue[i]]};
}

}  // namespace

// What the adapter loads with the mode: the 16 text colours, 16 greys, nine colour wheels
// (three intensities, three saturations each) and eight blacks.
void surface::LoadDefaultPalette() {
  static constexpr PaletteEntry kText[16] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static constexpr uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  static constexpr std::array<uint8_t, 5> kWheels[9] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  for (int i = 0; i < 16; ++i) palette[i] = kText[i];
  for (int i = 0; i < 16; ++i) palette[16 + i] = {kGrey[i], kGrey[i], kGrey[i]};
  for (int w = 0; w < 9; ++w) PutWheel(32 + 24 * w, kWheels[w]);
  for (int i = 248; i < 256; ++i) palette[i] = {0, 0, 0};
  Touch(0, kScreenHeight - 1);
}

void setrgbpalette(int index, int red, int green, int blue) {
  palette[index & 0xFF] = {static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                           static_cast<uint8_t>(blue & 63)};
  surface::Touch(0, kScreenHeight - 1);
}

const PaletteEntry* CurrentPalette() { return palette.data(); }

}  // namespace zu
