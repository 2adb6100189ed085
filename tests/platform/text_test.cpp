// Text in the 8 × 8 font: the glyphs drawn are the font file's, measured and justified.
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "platform/cp866.h"
#include "platform/font.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using Text = PlatformTest;

// The glyph rows straight from the font file (a PSF version 1 file: 4 header bytes, then
// 8 bytes a glyph).
std::vector<uint8_t> FontFileGlyph(uint8_t ch) {
  gzFile file = gzopen(DefaultFontPath().c_str(), "rb");
  // The whole table is 4 + 256 · 8 = 2052 bytes; gzread also passes through a file that is not
  // compressed.
  std::vector<uint8_t> bytes(4 + 256 * 8);
  int got = gzread(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  EXPECT_EQ(got, static_cast<int>(bytes.size()));
  // Glyph 65, for example, lies in bytes 524 to 531: 4 + 65 · 8 up to, but not including, 12 + 65
  // · 8.
  return std::vector<uint8_t>(bytes.begin() + 4 + ch * 8, bytes.begin() + 12 + ch * 8);
}

std::vector<uint8_t> CellRows(int left, int top, int color) {
  std::vector<uint8_t> rows(8, 0);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (Pixel(left + c, top + r) == color) rows[r] |= static_cast<uint8_t>(0x80 >> c);
  return rows;
}

TEST_F(Text, Cp866TextIsDrawnWithTheFontFilesGlyphs) {
  const char* text = "Загрузить"_cp;
  setcolor(15);
  outtextxy(100, 50, text);
  for (int i = 0; text[i] != 0; ++i)
    EXPECT_EQ(CellRows(100 + 8 * i, 50, 15), FontFileGlyph(static_cast<uint8_t>(text[i]))) << i;
  // The text fills rows 50 to 57, so everything above and below them must be free of its colour.
  EXPECT_EQ(CountColor(0, 0, 639, 49, 15), 0);
  EXPECT_EQ(CountColor(0, 58, 639, 479, 15), 0);
  EXPECT_EQ(TextAt(100, 50, 9, 15), "Загрузить");
}

TEST_F(Text, Measures) {
  // Nine characters of 8 pixels. The width goes by CP866 bytes; the same word in UTF-8 has 18.
  EXPECT_EQ(textwidth("Загрузить"_cp), 72);
  EXPECT_EQ(textwidth(""), 0);
  EXPECT_EQ(textheight("W"), 8);
}

TEST_F(Text, JustificationPlacesTheTextAroundThePoint) {
  struct Case {
    int horizontal, vertical, left, top;
  } cases[] = {
      {LEFT_TEXT, TOP_TEXT, 200, 100},
      {CENTER_TEXT, TOP_TEXT, 200 - 12, 100},
      {LEFT_TEXT, CENTER_TEXT, 200, 96},
      {CENTER_TEXT, CENTER_TEXT, 188, 96},
  };
  for (const Case& c : cases) {
    // The screen is wiped for each case, since the places overlap and old pixels would spoil the
    // reading.
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 479);
    setcolor(14);
    settextjustify(c.horizontal, c.vertical);
    outtextxy(200, 100, "Да!"_cp);
    // Three characters are 24 pixels wide and 8 high, so centring moves the corner 12 to the left,
    // from 200 to 188, and 4 up, from 100 to 96.
    EXPECT_EQ(TextAt(c.left, c.top, 3, 14), "Да!") << c.horizontal << "," << c.vertical;
  }
}

TEST_F(Text, ReadingTextOffTheScreen) {
  setcolor(0);
  setfillstyle(SOLID_FILL, 7);
  bar(0, 0, 300, 20);
  outtextxy(8, 4, "Top: 127 Меню"_cp);
  EXPECT_EQ(TextAt(8, 4, 13, 0), "Top: 127 Меню");
  EXPECT_EQ(TextAt(8, 4, 13, 15), "             ");  // nothing of that colour there
  setcolor(1);
  // The line runs corner to corner through a single cell, one pixel in each row.
  line(200, 4, 207, 11);
  EXPECT_EQ(TextAt(200, 4, 1, 1), "?");  // a diagonal is no glyph of the font
}

// No glyph has a pixel: no font has been loaded.
bool NoGlyphs() {
  for (int ch = 0; ch < 256; ++ch)
    for (int row = 0; row < 8; ++row)
      if (Glyph(static_cast<uint8_t>(ch))[row] != 0) return false;
  return true;
}

TEST(Font, BadFontFilesAreClearErrors) {
  std::string error;
  EXPECT_FALSE(LoadFont("/nonexistent/font.psf.gz", error));
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos) << error;
  EXPECT_TRUE(NoGlyphs());

  const TemporaryFolder folder("font");
  const std::string dir = folder.Path().string() + "/";
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"text.psf", "this is not a font", "not a PSF console font"},
      {"short.psf", std::string("\x36\x04\x00\x08", 4) + std::string(100, '\x55'), "shorter"},
      {"tall.psf", std::string("\x36\x04\x00\x10", 4) + std::string(4096, '\x55'), "16 rows high"},
  };
  for (const Case& c : cases) {
    std::string path = dir + c.name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // The size comes from the string because the headers contain a zero byte.
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    EXPECT_FALSE(LoadFont(path, error)) << c.name;
    // The reason and the path are both required. The short file has 100 glyph bytes where 2048 are
    // needed; the tall one is complete at 256 · 16 = 4096, so only its height is wrong.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  EXPECT_FALSE(LoadFont(dir, error));  // a directory is no damaged font
  EXPECT_NE(error.find(std::strerror(EISDIR)), std::string::npos) << error;
  // No message is checked here: the load has to fail whether or not this font is installed.
  EXPECT_FALSE(LoadFont("/usr/share/consolefonts/alt-8x16.psf.gz", error));
  // The glyph bytes of the damaged files are not zero, so even a partly copied table would be
  // noticed.
  EXPECT_TRUE(NoGlyphs());
}

TEST(Font, UncompressedAndVersionTwoFilesLoad) {
  const TemporaryFolder folder("font");
  const std::string psf1 = (folder / "plain.psf").string();
  const std::string psf2 = (folder / "v2.psf").string();
  std::string glyphs(256 * 8, '\0');
  glyphs['A' * 8 + 3] = '\x81';
  FILE* f = std::fopen(psf1.c_str(), "wb");
  std::fputs("\x36\x04", f);
  // The zero byte needs its own call, as fputs stops at a zero.
  std::fputc(0, f);
  std::fputc(8, f);
  std::fwrite(glyphs.data(), 1, glyphs.size(), f);
  std::fclose(f);
  std::string error;
  ASSERT_TRUE(LoadFont(psf1, error)) << error;
  EXPECT_EQ(Glyph('A')[3], 0x81);

  // Eight fields of 4 bytes make the header size of 32 given in the third; then come 256 glyphs of
  // 8 bytes, 8 rows and 8 columns.
  const uint32_t header[8] = {0x864AB572u, 0, 32, 0, 256, 8, 8, 8};
  // This row was blank in the first file, so finding it later proves that the second load replaced
  // the glyphs.
  glyphs['B' * 8 + 7] = '\x42';
  f = std::fopen(psf2.c_str(), "wb");
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(glyphs.data(), 1, glyphs.size(), f);
  std::fclose(f);
  ASSERT_TRUE(LoadFont(psf2, error)) << error;
  EXPECT_EQ(Glyph('B')[7], 0x42);
}

TEST(Font, ZuFontOverridesTheDefaultPath) {
  // The variable may be set in the environment of the test run, which would hide the default.
  unsetenv("ZU_FONT");
  EXPECT_EQ(DefaultFontPath(), "/usr/share/consolefonts/alt-8x8.psf.gz");
  setenv("ZU_FONT", "/tmp/other.psf", 1);
  EXPECT_EQ(DefaultFontPath(), "/tmp/other.psf");
}

TEST(Cp866, LiteralsAndRunTimeConversionAgree) {
  EXPECT_EQ(std::string("Загрузить"_cp), "\x87\xA0\xA3\xE0\xE3\xA7\xA8\xE2\xEC");
  EXPECT_EQ(std::string("┌─┐│└┘├┤"_cp), "\xDA\xC4\xBF\xB3\xC0\xD9\xC3\xB4");
  EXPECT_EQ(std::string("Ёё№"_cp), "\xF0\xF1\xFC");
  // Every byte survives the way to UTF-8 and back.
  std::string all;
  // Byte 0 is left out. The round trip also shows that no two bytes share a character, since only
  // one of them could come back.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(all)), all);
  EXPECT_EQ(Cp866ToUtf8("\x8C\xA5\xAD\xEE"), "Меню");
  EXPECT_EQ(Utf8ToCp866("a€b"), "a?b");
  // With 0 as the replacement, a character that CP866 lacks is dropped instead of becoming "?".
  EXPECT_EQ(Utf8ToCp866("a€b", 0), "ab");
}

TEST(Cp866, MalformedUtf8NeverBecomesAnotherCharacter) {
  // Overlong forms of "/" and NUL, a lone continuation byte, cut sequences, a surrogate and a
  // code point beyond Unicode: each would otherwise slip a path separator or a key prefix past
  // a check made on the UTF-8 text.
  struct Case {
    const char* utf8;
    const char* cp866;
  } cases[] = {
      {"a\xC0\xAF" "b", "a?b"}, {"\xE0\x80\xAF", "?"}, {"\xF0\x80\x80\xAF", "?"},
      {"x\xC0\x80y", "x?y"},    {"\x80" "A", "?A"},    {"\xD0", "?"},
      {"\xD0" "A", "?A"},       {"\xED\xA0\x80", "?"}, {"\xF4\x90\x80\x80", "?"},
      {"\xD0\x90", "\x80"},
  };
  // A malformed sequence gives one "?" as a whole, and a cut one does not swallow what follows: D0
  // before "A" gives "?A". The last case is a valid "А" and must pass.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp866(c.utf8), c.cp866) << c.utf8;
}

}  // namespace
}  // namespace zu::test
