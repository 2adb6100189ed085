// The message box: the speaker sweep, the blinking text and the key that closes it.
#include "services/messagebox.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "services/floordiv.h"
#include "services/furniture.h"
#include "services/keys.h"
#include "services/layout.h"

namespace zu {

namespace {

constexpr unsigned kBlinkPhaseMs = 200;
// How often a box about a fault that may mend itself asks whether it has.
constexpr unsigned kMendedLookMs = 10;
// The box's edge and the frame inside it; a grown box leaves a character's room inside that.
constexpr int kFrameWidth = 2;
int TextMargin() { return kFrameWidth + CharWidth; }

// A falling, jittered chirp with two high clicks per step: loud enough to be noticed in a room
// full of machines, short enough not to annoy.
void SweepSpeaker() {
  for (int32_t n = 200; n >= 21; --n) {
    const int32_t jitter = static_cast<int32_t>(DosRandom()) * n / 32767;
    sound(static_cast<unsigned>(n + jitter));
    delay(static_cast<unsigned>(4 * (40 / n)));
    sound(8000);
    sound(12000);
  }
  nosound();
}

// One phase of the blink; true when `mended` (if any) said so during it.
bool BlinkPhase(bool (*mended)()) {
  if (mended == nullptr) {
    delay(kBlinkPhaseMs);
    return false;
  }
  const uint32_t start = ClockMs();
  while (ClockMs() - start < kBlinkPhaseMs) {
    if (mended()) return true;
    delay(kMendedLookMs);
  }
  return false;
}

// Text and frame blink in opposite phase until a key waits, a click completes or the fault
// mends. A click is also looked for halfway through the cycle, so it can end the box with the
// text still yellow. True when the fault mended.
bool Blink(const Rect& r, int x, int y, const char* text, bool (*mended)()) {
  for (;;) {
    outtextxy(x, y, text);
    setcolor(TextColor);
    rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (BlinkPhase(mended)) return true;
    if (PollMouse(kCompletedClick) != 0) return false;
    outtextxy(x, y, text);
    setcolor(HighlightColor);
    rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (BlinkPhase(mended)) return true;
    if (kbhit() || PollMouse(kCompletedClick) != 0) return false;
  }
}

// MessageRect, or for a text that would reach its frame a box as much wider as it needs, with
// a character's room on either side and the same centre, kept within the screen.
Rect BoxFor(int textWidth) {
  Rect r = MessageRect;
  const int room = r.right - r.left + 1;
  if (textWidth + 2 * kFrameWidth <= room - 1) return r;
  const int width = std::min(textWidth + 2 * TextMargin(), getmaxx() + 1);
  const int left = std::max(0, FloorDiv(r.left + r.right - (width - 1), 2));
  r.left = static_cast<int16_t>(left);
  r.right = static_cast<int16_t>(std::min(left + width - 1, getmaxx()));
  return r;
}

// Some messages end their line as a printed one would; the box has only the one line, and of a
// text wider than the screen it shows the beginning.
std::string OneLine(const char* text) {
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  const auto fits = static_cast<size_t>((getmaxx() + 1 - 2 * TextMargin()) / CharWidth);
  if (line.size() > fits) line.resize(fits);
  return line;
}

}  // namespace

// A message can come from inside GetKey ("Macro is absent", "Bufer overflow") while a command
// draws centred texts or an exclusive-or cursor: it draws with the plain pen and gives the
// command's pen back.
bool MessageBoxUntil(const char* text, bool (*mended)()) {
  const std::string line = OneLine(text);
  const int width = textwidth(line.c_str());
  const Rect r = BoxFor(width);
  const SavedPen pen = TakePlainPen();
  void* under = SaveScreenRect(r);
  setcolor(HighlightColor);
  FaceBar(r.left, r.top, r.right, r.bottom);
  SweepSpeaker();
  const int x = FloorDiv(r.left + r.right - width, 2);
  const int y = FloorDiv(r.top + r.bottom - CharHeight, 2);
  const bool wasMended = Blink(r, x, y, line.c_str(), mended);
  // One byte only: an extended key leaves its scan code for whoever reads next.
  if (!wasMended && kbhit()) getch();
  RestoreScreenRect(r, under);
  GiveBackPen(pen);
  return wasMended;
}

void MessageBox(const char* text) { MessageBoxUntil(text, nullptr); }

}  // namespace zu
