// Provisional entry until the shell's start-up and main loop arrive: it brings up the screen
// with the palette and shows the frame, so that the platform can be seen working end to end.
#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/imageframe.h"

namespace zu {

int16_t CameraMode = 1;
int16_t NetWholeSession = 1;
int16_t CameraLive = 1;
int16_t RgbGrabber = 0;

int ProgramMain(int, char**) {
  std::string reason;
  if (!EnterGraphicsMode(reason)) {
    // The old driver ended with status 0 here, which reported the failure as success.
    std::fprintf(stderr, "VESA1 support is absent.\n%s\n", reason.c_str());
    return 1;
  }
  SetLutMode(0);
  if (!AllocImageFrame()) {
    restorecrtmode();
    std::fputs("Not free memory\n", stderr);
    return 1;
  }
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x) ImageFrame[y * kFrameSize + x] = static_cast<uint8_t>((x + y) / 4);
  ShowImage(0, 0, kFrameSize - 1, kFrameSize - 1);
  getch();
  restorecrtmode();
  return 0;
}

void PrintExitScreen() {}

}  // namespace zu
