// The frame's allocation, the grey and overlay forms of GreyLut, the palette and the scaled
// drawing of the frame into the image area.
#include "shell/imageframe.h"

#include <cstring>

#include "objects/settings.h"
#include "platform/farheap.h"
#include "platform/graphics.h"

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
  for (int v = 0; v < 256; ++v) lut[v] = static_cast<uint8_t>(64 + v / 4);
}

// Object marks in colour; the rest in black and the panel face, by the object colour setting.
void BuildOverlayForm(uint8_t* lut) {
  constexpr uint8_t kBlack = 0, kFace = 7;
  bool blackObjects = BgrLvl != 0;
  std::memset(lut, blackObjects ? kFace : kBlack, 250);
  lut[250] = 13;
  lut[251] = 11;
  lut[252] = 9;
  lut[253] = 5;
  lut[254] = 1;
  lut[255] = blackObjects ? kBlack : kFace;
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
  static constexpr struct {
    uint8_t index, red, green, blue;
  } kRoles[] = {{3, 16, 22, 24}, {7, 24, 36, 40}, {14, 40, 58, 63}, {1, 0, 0, 63}, {5, 4, 20, 8},
                {9, 0, 63, 0},   {11, 47, 41, 0}, {13, 63, 0, 0},   {15, 63, 63, 0}};
  for (const auto& role : kRoles) setrgbpalette(role.index, role.red, role.green, role.blue);
  for (int i = 0; i < 64; ++i) setrgbpalette(64 + i, i, i, i);
  for (int i = 0; i < 64; ++i) setrgbpalette(192 + i, 63, 63, 0);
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
    case 0:
      if (lutState == LutState::Overlay) {
        std::memcpy(GreyLut, savedLut, sizeof GreyLut);
        lutState = LutState::Grey;
      }
      break;
    case 1:
      if (lutState == LutState::Grey) {
        std::memcpy(savedLut, GreyLut, sizeof savedLut);
        BuildOverlayForm(GreyLut);
        lutState = LutState::Overlay;
      }
      break;
    case -1:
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
  BlitScaled(sx1, sy1, sx2, sy2, 0, 0, 479, static_cast<int16_t>(getmaxy()));
}

}  // namespace zu
