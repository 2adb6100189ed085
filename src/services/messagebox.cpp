// The message box: the speaker sweep, the blinking text and the key that closes it.
#include "services/messagebox.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "services/floordiv.h"
#include "services/furniture.h"
#include "services/keys.h"
#include "services/layout.h"

namespace zu {

// A falling, jittered chirp with two high clicks per step: loud enough to be noticed in a room
// full of machines, short enough not to annoy.
static void SweepSpeaker() {
  for (int32_t n = 200; n >= 21; --n) {
    const int32_t jitter = static_cast<int32_t>(DosRandom()) * n / 32767;
    sound(static_cast<unsigned>(n + jitter));
    delay(static_cast<unsigned>(4 * (40 / n)));
    sound(8000);
    sound(12000);
  }
  nosound();
}

// Text and frame blink in opposite phase until a key waits or a click completes. A click is
// also looked for halfway through the cycle, so it can end the box with the text still yellow.
static void Blink(const Rect& r, int x, int y, const char* text) {
  for (;;) {
    outtextxy(x, y, text);
    setcolor(TextColor);
    rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    delay(200);
    if (PollMouse(kCompletedClick) != 0) return;
    outtextxy(x, y, text);
    setcolor(HighlightColor);
    rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    delay(200);
    if (kbhit() || PollMouse(kCompletedClick) != 0) return;
  }
}

// A message can come from inside GetKey ("Macro is absent", "Bufer overflow") while a command
// draws centred texts or an exclusive-or cursor: it draws with the plain pen and gives the
// command's pen back.
void MessageBox(const char* text) {
  const Rect r = MessageRect;
  const SavedPen pen = TakePlainPen();
  void* under = SaveScreenRect(r);
  setcolor(HighlightColor);
  FaceBar(r.left, r.top, r.right, r.bottom);
  SweepSpeaker();
  const int x = FloorDiv(r.left + r.right - textwidth(text), 2);
  const int y = FloorDiv(r.top + r.bottom - CharHeight, 2);
  Blink(r, x, y, text);
  // One byte only: an extended key leaves its scan code for whoever reads next.
  if (kbhit()) getch();
  RestoreScreenRect(r, under);
  GiveBackPen(pen);
}

}  // namespace zu
