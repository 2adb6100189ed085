// Placeholder until this module is built: defaults only.
#include "shell/imageframe.h"
namespace zu {
uint8_t* ImageFrame = nullptr;
uint8_t GreyLut[256];
int16_t RedisplayPending = 0;
int AllocImageFrame() { return 0; }
void UseExistingFrame(uint8_t* frame) { ImageFrame = frame; }
void SetLutMode(int16_t) {}
void SetPalette() {}
void BlitScaled(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void ShowImage(int16_t, int16_t, int16_t, int16_t) { RedisplayPending = 0; }
void ShowImageLive(int16_t, int16_t, int16_t, int16_t) {}
}  // namespace zu
