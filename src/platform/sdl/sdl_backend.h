// The SDL2 window backend: a scaled window, real time, keyboard and mouse, speaker audio.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace zu {

// A backend with a window `scale` times the 640 × 480 screen (0: the largest whole scale that fits
// the display); nullptr when no display can be
// opened (the reason is on standard error), so that the caller can fall back to headless.
std::unique_ptr<Backend> MakeSdlBackend(int scale);

}  // namespace zu
