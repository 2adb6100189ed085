// The help viewer. "zu.hlp" is indexed once at start-up and stays open; a topic is read from
// the file when it is asked for and shown whole in one centred panel.
#include "services/help.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/farheap.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "services/floordiv.h"
#include "services/furniture.h"
#include "services/keys.h"
#include "services/layout.h"

namespace zu {

int16_t HelpContext = kNoFieldHelp;
int16_t HelpOffsets[256];
int16_t HelpLengths[256];

namespace {

FILE* HelpFile = nullptr;

// Offsets and lengths are 16-bit in the index: a topic further into the file cannot be named.
constexpr long kLargestOffset = 32767;
// Any topic that can be named ends within this many bytes of the start, so a longer file is
// indexed from its beginning only (a topic running past it is too long to be named anyway).
constexpr long kIndexedBytes = 2 * (kLargestOffset + 1);

bool IsBreak(uint8_t c) { return c == '\r' || c == '\n'; }

// The topic number after "#": the bytes up to the first one of code 47 or less, read as "%i"
// reads them (decimal, 0x hexadecimal, leading-zero octal). -1 when there is no number.
long TopicNumber(const uint8_t* text, long length) {
  std::string digits(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  char* end = nullptr;
  long number = std::strtol(digits.c_str(), &end, 0);
  return end == digits.c_str() ? -1 : number;
}

void IndexTopics(const uint8_t* bytes, long size) {
  long i = 0;
  while (i < size && bytes[i] != '#') ++i;
  while (i < size) {
    long numberStart = i + 1;
    long j = numberStart;
    while (j < size && bytes[j] > 47) ++j;
    long number = TopicNumber(bytes + numberStart, j - numberStart);
    if (j < size) ++j;  // the byte that ends the number, normally the CR of the header line
    long textStart = j;
    while (j < size && bytes[j] != '#') ++j;
    long length = j - textStart;
    if (number >= 0 && number <= 255 && textStart <= kLargestOffset && length <= kLargestOffset) {
      HelpOffsets[number] = static_cast<int16_t>(textStart);
      HelpLengths[number] = static_cast<int16_t>(length);
    }
    i = j;
  }
}

long FileLength(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
  return std::fseek(f, 0, SEEK_SET) == 0 ? size : -1;
}

// The lines of a topic: every CR or LF becomes a terminator, a CR LF (or LF CR, CR CR …) pair
// counts as one break. Widths are measured up to and including the break's first byte.
struct TopicShape {
  int breaks = 0;
  int widest = 0;
};

TopicShape SplitLines(char* text, long length) {
  TopicShape shape;
  long lineStart = 0;
  for (long i = 0; i < length; ++i) {
    if (!IsBreak(static_cast<uint8_t>(text[i]))) continue;
    long width = i + 1 - lineStart;
    text[i] = 0;
    if (i + 1 < length && IsBreak(static_cast<uint8_t>(text[i + 1]))) text[++i] = 0;
    ++shape.breaks;
    if (width > shape.widest) shape.widest = static_cast<int>(width);
    lineStart = i + 1;
  }
  return shape;
}

struct PanelBounds {
  int left, top, right, bottom;
};

PanelBounds HelpPanel(const TopicShape& shape) {
  PanelBounds p;
  p.left = FloorDiv(getmaxx() - shape.widest * CharWidth, 2) - CharWidth;
  p.right = p.left + shape.widest * CharWidth + 2 * CharWidth;
  p.top = (getmaxy() - CharHeight) / 2 - shape.breaks * CharHeight;
  p.bottom = p.top + 2 * shape.breaks * CharHeight + CharHeight;
  return p;
}

// A topic too large for the screen is cut at its edges: nothing is drawn into the rows below
// the visible screen, where other windows may have parked the pixels under them.
Rect VisiblePart(const PanelBounds& p) {
  auto clamp = [](int v, int hi) { return static_cast<int16_t>(v < 0 ? 0 : v > hi ? hi : v); };
  return Rect{clamp(p.left, getmaxx()), clamp(p.top, getmaxy()), clamp(p.right, getmaxx()),
              clamp(p.bottom, getmaxy())};
}

// The lines are placed by their top left corner. Help may be asked for with Ctrl+F1 inside
// GetKey, unknown to the command in front, whose pen is given back afterwards.
void DrawTopic(const char* text, long length, const PanelBounds& p, const Rect& visible) {
  const SavedPen pen = TakePlainPen();
  Panel(visible.left, visible.top, visible.right, visible.bottom, 1);
  setcolor(LightColor);
  int row = 0;
  for (long i = 0; i < length - 1; ++i) {
    const char* line = text + i;
    std::string_view view(line);
    if (!view.empty()) {
      int y = p.top + 2 * ++row * CharHeight;
      int x = FloorDiv(p.left + p.right - textwidth(line), 2);
      if (y >= 0 && y + CharHeight - 1 <= getmaxy()) outtextxy(x, y, line);
    }
    i += static_cast<long>(view.size());
  }
  GiveBackPen(pen);
}

// Waits for a key or a button, at most `steps` times 33 ms. Buttons held when the panel opened
// (the middle button that asked for help) count only once they have been let go.
void WaitForDismissal(long steps) {
  bool heldAtOpening = PollMouse(kHeldButtons) != 0;
  for (long step = 0; step < steps; ++step) {
    if (kbhit()) {
      getch();
      return;
    }
    uint16_t buttons = PollMouse(kHeldButtons);
    if (heldAtOpening) {
      heldAtOpening = buttons != 0;
    } else if (buttons != 0) {
      // The closing click ends here and does not reach the dialog below.
      PollMouse(kCompletedClick);
      return;
    }
    delay(33);
  }
}

}  // namespace

void LoadHelpIndex(const char* fileName) {
  for (int i = 0; i < 256; ++i) {
    HelpOffsets[i] = -1;
    HelpLengths[i] = 0;
  }
  if (HelpFile != nullptr) std::fclose(HelpFile);
  HelpFile = OpenFileOrInstalled(fileName);
  if (HelpFile == nullptr) return;
  long size = std::min(FileLength(HelpFile), kIndexedBytes);
  if (size <= 0) return;
  auto* bytes = static_cast<uint8_t*>(farmalloc(static_cast<uint32_t>(size)));
  if (bytes == nullptr) return;
  long got = static_cast<long>(std::fread(bytes, 1, static_cast<size_t>(size), HelpFile));
  IndexTopics(bytes, got);
  farfree(bytes);
}

void ShowHelp(int16_t topic) {
  if (topic < 0 || topic > 255 || HelpFile == nullptr || HelpOffsets[topic] < 0) return;
  long length = HelpLengths[topic];
  auto* text = static_cast<char*>(farmalloc(static_cast<uint32_t>(length) + 1));
  if (text == nullptr) return;
  if (std::fseek(HelpFile, HelpOffsets[topic], SEEK_SET) == 0)
    length = static_cast<long>(std::fread(text, 1, static_cast<size_t>(length), HelpFile));
  else
    length = 0;
  text[length] = 0;

  TopicShape shape = SplitLines(text, length);
  PanelBounds panel = HelpPanel(shape);
  Rect visible = VisiblePart(panel);
  void* saved = SaveScreenRect(visible);
  DrawTopic(text, length, panel, visible);
  farfree(text);
  WaitForDismissal(length + 80);
  RestoreScreenRect(visible, saved);
}

}  // namespace zu
