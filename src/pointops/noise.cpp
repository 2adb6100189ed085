// The impulse-noise command: random impulses in every row of the WorkWindow but the last.
#include "pointops/noise.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/ipx.h"
#include "pointops/decimal.h"
#include "services/imageframe.h"
#include "services/workwindow.h"
#include "ui/dialogs.h"
#include "ui/progressdial.h"

namespace zu {

int16_t NoiseCount = 30, NoiseAmplitude = 20;

namespace {

// A uniform integer 0 … n − 1 from one value of the random source.
int16_t Random(int16_t n) {
  return static_cast<int16_t>(int32_t(DosRandom()) * n / 32768);
}

// The current value as the initial text, the typed number back into it; false on Esc.
bool AskValue(const char* prompt, int16_t& value) {
  char text[kTypedTextSize];
  std::snprintf(text, sizeof text, "%d", value);
  if (InputText(prompt, text) != 0) return false;
  ReadInt16(text, value);
  return true;
}

}  // namespace

void AddImpulseNoise() {
  SeedDosRandom(ClockSeconds());
  const Rect& w = WorkWindow;
  ProgressDial(0, kFrameSize);
  int16_t sign = 1;  // flipped before each impulse and carried across rows
  for (int16_t y = w.top; y < w.bottom; ++y) {
    IpxWorkPoint();
    uint8_t* row = ImageFrame + kFrameSize * y;
    for (int16_t i = 0; i < NoiseCount; ++i) {
      const int16_t x = w.left + Random(w.right - w.left + 1);
      sign = -sign;
      const int v = row[x] + sign * Random((NoiseAmplitude >> 1) + 1);
      row[x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    ProgressDial(y + 1, kFrameSize);
  }
  ProgressDial(kFrameSize, kFrameSize);
}

void NoiseCommand() {
  if (!AskValue("Количество помех в строке : "_cp, NoiseCount)) return;
  if (!AskValue("Максимальная амплитуда помехи : "_cp, NoiseAmplitude)) return;
  AddImpulseNoise();
}

}  // namespace zu
