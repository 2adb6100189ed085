// The frame's allocation, the grey and overlay forms of GreyLut, the palette and the scaled
// drawing of the frame into the image area.
#include "services/imageframe.h"

#include <cstring>

#include "platform/farheap.h"
#include "platform/graphics.h"
#include "services/layout.h"
#include "services/settings.h"

namespace zu {

uint8_t* ImageFrame = nullptr;
uint8_t GreyLut[256];
int16_t RedisplayPending = 0;

namespace {

enum class LutState { NotBuilt, Grey, Overlay };

LutState lutState = LutState::NotBuilt;
uint8_t savedLut[256];

constexpr uint32_t kFrameBlockBytes = kFrameBytes + 1024;  // 1 KB slack for the alignment
constexpr int kMaxBlitWidth = 1024;

void BuildGreyForm(uint8_t* lut) {
  for (int v = 0; v < 256; ++v) lut[v] = static_cast<uint8_t>(kGreyRamp + v / 4);
}

// Object marks in colour; the rest in black and the panel face, by the object colour setting.
void BuildOverlayForm(uint8_t* lut) {
  const uint8_t face = static_cast<uint8_t>(FaceColor);
  bool blackObjects = BgrLvl != 0;
  std::memset(lut, blackObjects ? face : kBlack, 250);
  lut[250] = kRed;
  lut[251] = kOchre;
  lut[252] = kGreen;
  lut[253] = kDarkGreen;
  lut[254] = kBlue;
  lut[255] = blackObjects ? kBlack : face;
}

}  // namespace

int AllocImageFrame() {
  auto* block = static_cast<uint8_t*>(farmalloc(kFrameBlockBytes));
  if (block == nullptr) return 0;
  // The block is kept for the whole run: the frame lives as long as the program.
  auto address = reinterpret_cast<uintptr_t>(block);
  ImageFrame = block + ((1024 - address % 1024) % 1024);
  return 1;
}

void UseExistingFrame(uint8_t* frame) { ImageFrame = frame; }

void SetPalette() {
  const struct {
    int index, red, green, blue;
  } kEntries[] = {{ShadowColor, 16, 22, 24}, {FaceColor, 24, 36, 40},   {LightColor, 40, 58, 63},
                  {kBlue, 0, 0, 63},         {kDarkGreen, 4, 20, 8},    {kGreen, 0, 63, 0},
                  {kOchre, 47, 41, 0},       {kRed, 63, 0, 0},          {HighlightColor, 63, 63, 0}};
  for (const auto& entry : kEntries)
    setrgbpalette(entry.index, entry.red, entry.green, entry.blue);
  for (int i = 0; i < kRampLength; ++i) setrgbpalette(kGreyRamp + i, i, i, i);
  for (int i = 0; i < kRampLength; ++i) setrgbpalette(kYellowRamp + i, 63, 63, 0);
}

void SetLutMode(int16_t mode) {
  if (lutState == LutState::NotBuilt) {
    BuildGreyForm(savedLut);
    std::memcpy(GreyLut, savedLut, sizeof GreyLut);
    lutState = LutState::Grey;
    SetPalette();
    return;
  }
  switch (mode) {
    case kGreyForm:
      if (lutState == LutState::Overlay) {
        std::memcpy(GreyLut, savedLut, sizeof GreyLut);
        lutState = LutState::Grey;
      }
      break;
    case kOverlayForm:
      if (lutState == LutState::Grey) {
        std::memcpy(savedLut, GreyLut, sizeof savedLut);
        BuildOverlayForm(GreyLut);
        lutState = LutState::Overlay;
      }
      break;
    case kPaletteAgain:
      SetPalette();
      break;
    default:
      break;
  }
}

void BlitScaled(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2, int16_t dx1, int16_t dy1,
                int16_t dx2, int16_t dy2) {
  dx1 = static_cast<int16_t>(dx1 & ~1);
  dx2 = static_cast<int16_t>(dx2 | 1);
  int sw = sx2 - sx1 + 1, sh = sy2 - sy1 + 1, dw = dx2 - dx1 + 1, dh = dy2 - dy1 + 1;
  // A source outside the frame would be read from memory that is not the frame.
  if (ImageFrame == nullptr || sx1 < 0 || sy1 < 0 || sx2 >= kFrameSize || sy2 >= kFrameSize ||
      sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || dw > kMaxBlitWidth)
    return;
  static uint32_t column[kMaxBlitWidth];
  for (int k = 0; k < dw; ++k)
    column[k] = static_cast<uint32_t>(sx1) + static_cast<uint32_t>(k) * static_cast<uint32_t>(sw) /
                                                 static_cast<uint32_t>(dw);
  // One row image, put with the copy mode: a 4-byte header, then the pixels.
  static uint8_t row[4 + kMaxBlitWidth];
  uint16_t header[2] = {static_cast<uint16_t>(dw - 1), 0};
  std::memcpy(row, header, sizeof header);
  uint8_t* line = row + sizeof header;
  // Byte stores may alias anything: with local copies the compiler keeps the table and the
  // columns out of the way of the line being built.
  uint8_t lut[256];
  std::memcpy(lut, GreyLut, sizeof lut);
  uint32_t built = UINT32_MAX;  // the source row the line holds; magnified rows repeat it
  for (int i = 0; i < dh; ++i) {
    uint32_t y = static_cast<uint32_t>(sy1) + static_cast<uint32_t>(i) * static_cast<uint32_t>(sh) /
                                                  static_cast<uint32_t>(dh);
    if (y != built) {
      const uint8_t* __restrict source = ImageFrame + y * kFrameSize;
      const uint32_t* __restrict columns = column;
      uint8_t* __restrict out = line;
      for (int k = 0; k < dw; ++k) out[k] = lut[source[columns[k]]];
      built = y;
    }
    putimage(dx1, dy1 + i, row, COPY_PUT);
  }
}

void ShowImage(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  ShowImageLive(sx1, sy1, sx2, sy2);
  RedisplayPending = 0;
}

void ShowImageLive(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  const Rect& a = ImageArea;
  BlitScaled(sx1, sy1, sx2, sy2, a.left, a.top, a.right, a.bottom);
}

}  // namespace zu
