// Test support for the window backend: the program's platform on the SDL backend with SDL's
// off-screen video driver, events pushed as the window system would send them, and the
// window's picture read back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zu::test {

// Boots the SDL backend in graphics mode at scale 2. Environment variables for SDL (the audio
// driver, say) can be set by a derived fixture before SetUp runs.
class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<Backend> backend;
};

void PushKey(SDL_Scancode scancode, uint16_t modifiers = 0, bool repeat = false);
void PushText(const char* utf8);
void PushMotion(int dx, int dy);
void PushButton(uint8_t button, bool pressed);
void PushWindowEvent(uint8_t event);

// Everything in the console keyboard queue, after poll points have taken the pending events.
std::string TakeQueuedBytes();

struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row-major
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};
// What the window shows now.
WindowPicture ReadWindow();
SDL_Window* TheWindow();

}  // namespace zu::test
