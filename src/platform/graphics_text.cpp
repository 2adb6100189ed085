// Text justification, width and height, and outtextxy in the 8 × 8 font.
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/surface.h"

namespace zu {

using surface::state;

void settextjustify(int horizontal, int vertical) {
  state.horizontal = horizontal;
  state.vertical = vertical;
}

void gettextjustify(int& horizontal, int& vertical) {
  horizontal = state.horizontal;
  vertical = state.vertical;
}

int textwidth(const char* text) { return text == nullptr ? 0 : 8 * static_cast<int>(std::strlen(text)); }

int textheight(const char*) { return 8; }

// Stores the colour only where a glyph bit is set, so the background shows between the strokes,
// and ignores the write mode. Bit 0x80 is the leftmost column.
static void DrawGlyph(int left, int top, uint8_t ch) {
  const uint8_t* rows = Glyph(ch);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r] & (0x80 >> c) && surface::Inside(left + c, top + r))
        surface::pixels[top + r][left + c] = state.color;
  surface::Touch(top, top + 7);
}

void outtextxy(int x, int y, const char* text) {
  if (text == nullptr) return;
  int width = textwidth(text), height = textheight(text);
  // Three characters are 24 wide: centred text starts at x − 12 and right-justified text at x −
  // 24, which makes x − 1 its last column.
  int left = state.horizontal == CENTER_TEXT  ? x - width / 2
             : state.horizontal == RIGHT_TEXT ? x - width
                                              : x;
  // Bottom-justified text starts at y − 7, so that its last row is y itself.
  int top = state.vertical == CENTER_TEXT   ? y - height / 2
            : state.vertical == BOTTOM_TEXT ? y - height + 1
                                            : y;
  for (const char* p = text; *p != 0; ++p, left += 8) DrawGlyph(left, top, static_cast<uint8_t>(*p));
}

}  // namespace zu
