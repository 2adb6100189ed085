// The ImageFrame, the palette, GreyLut and the scaled drawing of the frame into the image area.
#pragma once

#include <cstdint>

#include "platform/grabber.h"
#include "platform/graphics.h"

namespace zu {

// The frame holds one picture of the grabber, a byte a pixel.
inline constexpr int kFrameSize = kPictureSide;
inline constexpr uint32_t kFrameBytes = uint32_t{kFrameSize} * kFrameSize;
inline constexpr Rect kWholeFrame = {0, 0, kFrameSize - 1, kFrameSize - 1};  // inclusive

// Palette entries beside the colour roles of ui/layout.h: black and dark grey as the adapter
// sets them, the colours the program sets for object marks and charts, and its two ramps of
// 64 entries, grey for the picture and yellow for what is drawn over it in exclusive-or.
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kBlue = 1;
inline constexpr uint8_t kDarkGreen = 5;
inline constexpr uint8_t kDarkGrey = 8;
inline constexpr uint8_t kGreen = 9;
inline constexpr uint8_t kOchre = 11;
inline constexpr uint8_t kRed = 13;
inline constexpr uint8_t kGreyRamp = 64;  // 64 … 127, black to white
inline constexpr uint8_t kYellowRamp = 192;
inline constexpr int kRampLength = 64;

extern uint8_t* ImageFrame;        // row y at ImageFrame + kFrameSize · y
extern uint8_t GreyLut[256];       // palette index used to draw each grey level
extern int16_t RedisplayPending;   // non-zero when the image area no longer shows WorkWindow
// What the program stores in RedisplayPending to ask for the picture again.
inline constexpr int16_t kRedisplayWanted = 8;

[[nodiscard]] int AllocImageFrame();             // 1, or 0 when memory is short
void UseExistingFrame(uint8_t* frame);  // a frame handed to the program (start-up argument)
// SetLutMode's mode: the picture in grey levels, the picture with the overlay of marks, or the
// program's palette set again. The first call, whatever its mode, builds the grey form and sets
// the palette.
inline constexpr int16_t kGreyForm = 0;
inline constexpr int16_t kOverlayForm = 1;
inline constexpr int16_t kPaletteAgain = -1;
void SetLutMode(int16_t mode);
void SetPalette();
void BlitScaled(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2,
                int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2);
void ShowImage(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2);
void ShowImageLive(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2);

}  // namespace zu
