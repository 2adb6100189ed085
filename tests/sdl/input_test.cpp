// Keyboard and mouse input arriving through window events, and closing the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "sdl_fixture.h"
#include "services/keys.h"

namespace zu::test {
namespace {

using InputTest = SdlTest;

TEST_F(InputTest, KeyRepeatAndTypedTextReachTheKeyboardQueue) {
  PushKey(SDL_SCANCODE_RIGHT);
  PushKey(SDL_SCANCODE_RIGHT, 0, true);
  PushKey(SDL_SCANCODE_RIGHT, 0, true);
  PushText("Да!");
  PushText("€");
  PushKey(SDL_SCANCODE_BACKSPACE, 0, true);
  PushKey(SDL_SCANCODE_SPACE);  // a key press without text: Space comes as text
  PushText(" ");
  EXPECT_EQ(TakeQueuedBytes(), std::string("\0M\0M\0M\x84\xA0!\b ", 11));
}

struct Motion {
  int16_t dx, dy;
  bool operator==(const Motion&) const = default;
};

Motion ReadMotion() {
  Motion m{};
  MouseDriverMotion(m.dx, m.dy);
  return m;
}

TEST_F(InputTest, MotionCountsInMickeysAndButtonsAsBits) {
  EXPECT_NE(MouseDriverReset(), 0);
  PushMotion(5, -3);
  PushMotion(40, 7);
  Motion m = ReadMotion();
  EXPECT_EQ(m.dx, 45);
  EXPECT_EQ(m.dy, 4);
  m = ReadMotion();
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);

  struct Step {
    uint8_t button;
    bool pressed;
    int bits;
  };
  const Step steps[] = {
      {SDL_BUTTON_LEFT, true, 1},    {SDL_BUTTON_RIGHT, true, 3},  {SDL_BUTTON_MIDDLE, true, 7},
      {SDL_BUTTON_X1, true, 7},      {SDL_BUTTON_LEFT, false, 6},  {SDL_BUTTON_RIGHT, false, 4},
      {SDL_BUTTON_MIDDLE, false, 0}, {SDL_BUTTON_RIGHT, true, 2},
  };
  for (const Step& step : steps) {
    PushButton(step.button, step.pressed);
    EXPECT_EQ(MouseDriverButtons(), step.bits)
        << "button " << int(step.button) << (step.pressed ? " pressed" : " released");
  }
  // A button held while the window loses focus would never see its release.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(MouseDriverButtons(), 0);
}

// A quick click, its press and its release both arriving before the program looks again.
TEST_F(InputTest, APressAndAReleaseBetweenTwoPollsAreOneClick) {
  ResetMouse();
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(PollMouse(kCompletedClick), kLeftButton);
  EXPECT_EQ(PollMouse(kCompletedClick), 0) << "one click, not two";

  PushButton(SDL_BUTTON_RIGHT, true);
  PushButton(SDL_BUTTON_RIGHT, false);
  EXPECT_EQ(MouseDriverButtons(), kRightButton);
  EXPECT_EQ(MouseDriverButtons(), 0);
}

TEST_F(InputTest, TheMouseCountsOnlyWhileTheWindowHasFocus) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushMotion(12, 5);  // the pointer crosses the window on its way to another one
  PushButton(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(MouseDriverButtons(), 0);
  EXPECT_EQ(ReadMotion(), (Motion{0, 0}));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushMotion(-3, 4);
  PushButton(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(MouseDriverButtons(), 2);
  EXPECT_EQ(ReadMotion(), (Motion{-3, 4}));
}

TEST_F(InputTest, CtrlF10LetsTheMouseGoAndTakesItBack) {
  EXPECT_TRUE(SDL_GetRelativeMouseMode() || SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE);
  PushButton(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(MouseDriverButtons(), 1);

  PushKey(SDL_SCANCODE_F10, KMOD_LCTRL);
  PushMotion(10, 10);
  PushButton(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(MouseDriverButtons(), 0);
  Motion m = ReadMotion();
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  PushKey(SDL_SCANCODE_F10, KMOD_RCTRL);
  EXPECT_EQ(MouseDriverButtons(), 0);  // taking the mouse drops the motion before it
  PushMotion(-2, 1);
  PushButton(SDL_BUTTON_MIDDLE, true);
  EXPECT_EQ(MouseDriverButtons(), 4);
  m = ReadMotion();
  EXPECT_EQ(m.dx, -2);
  EXPECT_EQ(m.dy, 1);
  EXPECT_EQ(TakeQueuedBytes(), "");  // the hot key is the window's, not the program's
}

void LeaveLikeTheProgram() {
  restorecrtmode();
  // What the leave routine may still call after graphics mode is left.
  kbhit();
  delay(5);
  std::fputs("left the program\n", stderr);
}

TEST_F(InputTest, ClosingTheWindowLeavesTheProgramThroughItsLeaveRoutine) {
  SetLeaveHandler(LeaveLikeTheProgram);
  auto closeWhile = [](void (*wait)()) {
    PushKey(SDL_SCANCODE_UP);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    wait();
    std::fputs("still running\n", stderr);
    std::exit(1);
  };
  EXPECT_EXIT(closeWhile([] { getch(); getch(); getch(); }), ::testing::ExitedWithCode(0),
              "left the program");
  EXPECT_EXIT(closeWhile([] { delay(1000); }), ::testing::ExitedWithCode(0), "left the program");
}

}  // namespace
}  // namespace zu::test
