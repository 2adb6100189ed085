// Reading text off the screen by matching the font's glyphs.
#include <algorithm>
#include <cstring>

#include "platform/cp866.h"
#include "platform/font.h"
#include "zu_test.h"

namespace zu::test {

namespace {

bool IsLatinLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool IsCyrillicLetter(uint8_t b) { return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1); }

// The order in which look-alike glyphs are preferred: printable ASCII, then the upper half,
// then the control-code pictures.
int Rank(int b) { return b >= 32 && b < 127 ? b : b >= 128 ? 1000 + b : 2000 + b; }

std::vector<uint8_t> Candidates(int left, int top, int color) {
  uint8_t rows[8] = {};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (getpixel(left + c, top + r) == color) rows[r] |= static_cast<uint8_t>(0x80 >> c);
  std::vector<uint8_t> found;
  for (int b = 0; b < 256; ++b)
    if (std::memcmp(Glyph(static_cast<uint8_t>(b)), rows, 8) == 0) found.push_back(static_cast<uint8_t>(b));
  std::sort(found.begin(), found.end(), [](int a, int b) { return Rank(a) < Rank(b); });
  return found;
}

// A Latin and a Cyrillic letter that share a glyph; the word it stands in decides.
bool LooksBoth(const std::vector<uint8_t>& found, uint8_t& latin, uint8_t& cyrillic) {
  latin = cyrillic = 0;
  for (uint8_t b : found) {
    if (IsLatinLetter(b) && latin == 0) latin = b;
    if (IsCyrillicLetter(b) && cyrillic == 0) cyrillic = b;
  }
  return latin != 0 && cyrillic != 0;
}

}  // namespace

std::string TextAt(int x, int y, int length, int color) {
  std::vector<std::vector<uint8_t>> cells;
  for (int i = 0; i < length; ++i) cells.push_back(Candidates(x + 8 * i, y, color));
  std::string cp866(static_cast<size_t>(length), '?');
  std::vector<bool> ambiguous(static_cast<size_t>(length), false);
  for (int i = 0; i < length; ++i) {
    uint8_t latin, cyrillic;
    if (cells[i].empty()) continue;
    cp866[i] = static_cast<char>(cells[i].front());
    ambiguous[i] = LooksBoth(cells[i], latin, cyrillic);
  }
  // A word with a letter only Cyrillic has reads its look-alikes as Cyrillic; any other word
  // reads them as Latin.
  for (int i = 0; i < length;) {
    int end = i;
    bool cyrillicWord = false;
    while (end < length && cp866[end] != ' ') {
      if (!ambiguous[end] && IsCyrillicLetter(static_cast<uint8_t>(cp866[end]))) cyrillicWord = true;
      ++end;
    }
    for (int k = i; k < end; ++k) {
      uint8_t latin, cyrillic;
      if (ambiguous[k] && LooksBoth(cells[k], latin, cyrillic))
        cp866[k] = static_cast<char>(cyrillicWord ? cyrillic : latin);
    }
    i = end + 1;
  }
  return Cp866ToUtf8(cp866);
}

}  // namespace zu::test
