// The browser backend: the page's canvas, keys and pointer, Web Audio for the speaker, the
// page's clock. Every poll point may give the page the processor, so that it stays live while
// the program's own loops run unchanged.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace zu {

// Also lets the files the program makes be read by the page.
std::unique_ptr<Backend> MakeWebBackend();

// Called by the page once an animation frame is due: shows the screen when it changed.
void PresentWebScreen();

}  // namespace zu
