// Files exchanged with libtiff: what WriteTiff makes, libtiff reads to the same pixels; what
// libtiff writes in the subset, ReadTiff reads to the same pixels; the rest is refused.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "message_on_screen.h"
#include "services/binaryplane.h"
#include "services/imageframe.h"
#include "services/workwindow.h"
#include "sources/loadsave.h"
#include "sources/tiffreader.h"
#include "sources/tiffwriter.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::TestGrey;

// Filled by CollectError and emptied in SetUp. It is a global because libtiff's error handler is a
// plain function with no pointer to a test object. Each test that reads our files ends by
// comparing it with an empty string, so a complaint from libtiff fails the test even if the pixels
// came out right.
std::string libtiffErrors;

void CollectError(const char* module, const char* format, va_list args) {
  // vsnprintf stops at 511 characters and a terminator, so a longer message is cut, not overrun.
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  // The module name may be null, and a std::string must not be built from a null pointer.
  libtiffErrors += std::string(module ? module : "") + ": " + text + "\n";
}

class LibtiffTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    libtiffErrors.clear();
    // libtiff keeps its handlers for the whole process, so they are set again before each test.
    TIFFSetErrorHandler(CollectError);
    TIFFSetWarningHandler(nullptr);  // our files leave out StripByteCounts, as they always have
  }
};

struct Image {
  uint32_t width = 0, height = 0;
  uint16_t bits = 0;
  std::vector<std::string> rows;  // as libtiff gives them: whole bytes a row
};

// Returns what could be read instead of failing itself: a file that does not open gives width 0
// and no rows, and a bad row ends the list early. Callers must therefore check the size and the
// row count before they index rows.
Image ReadWithLibtiff(const char* name) {
  Image image;
  TIFF* tif = TIFFOpen(name, "r");
  if (tif == nullptr) return image;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &image.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &image.height);
  // The "Defaulted" call fills in the TIFF default of 1 bit when the file has no BitsPerSample
  // field.
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &image.bits);
  std::string row(static_cast<std::size_t>(TIFFScanlineSize(tif)), '\0');
  for (uint32_t y = 0; y < image.height; ++y) {
    if (TIFFReadScanline(tif, row.data(), y) < 0) break;
    image.rows.push_back(row);
  }
  TIFFClose(tif);
  return image;
}

// Width and height come first and have no default, so Layout{300, 100} is an 8-bit grey,
// uncompressed, little-endian picture in one strip.
struct Layout {
  uint32_t width, height;
  uint16_t bits = 8, samples = 1, compression = COMPRESSION_NONE;
  uint32_t rowsPerStrip = 0;  // 0: one strip
  bool bigEndian = false;
};

// Writes rows of whole bytes as libtiff lays them out for `layout`.
void WriteWithLibtiff(const char* name, const Layout& l, const std::vector<std::string>& rows) {
  // "b" and "l" force the byte order of the file, whatever the order of the machine.
  TIFF* tif = TIFFOpen(name, l.bigEndian ? "wb" : "wl");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, l.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, l.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.samples);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // With 100 rows and 32 rows a strip libtiff makes four strips, the last of 4 rows.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip == 0 ? l.height : l.rowsPerStrip);
  for (uint32_t y = 0; y < l.height; ++y)
    ASSERT_EQ(TIFFWriteScanline(tif, const_cast<char*>(rows[y].data()), y), 1);
  TIFFClose(tif);
}

std::vector<std::string> GreyRows(uint32_t width, uint32_t height) {
  std::vector<std::string> rows;
  // Asks for one row at a time, starting at row y, since libtiff is handed each row separately.
  for (uint32_t y = 0; y < height; ++y) rows.push_back(test::GreyRows(static_cast<int>(width), 1, static_cast<int>(y)));
  return rows;
}

// Rows of a 1-bit picture, padded to whole bytes; a pixel is set when its test grey is odd.
std::vector<std::string> BitRows(uint32_t width, uint32_t height) {
  std::vector<std::string> rows;
  for (uint32_t y = 0; y < height; ++y) {
    // A width of 100 takes (100 + 7) / 8 = 13 bytes, and the last 4 bits of the row stay zero. The
    // leftmost pixel is the top bit: pixel 10 is mask 0x20 of byte 1.
    std::string row((width + 7) / 8, '\0');
    for (uint32_t x = 0; x < width; ++x)
      if (TestGrey(static_cast<int>(x), static_cast<int>(y)) & 1) row[x / 8] |= static_cast<char>(0x80 >> x % 8);
    rows.push_back(row);
  }
  return rows;
}

void FillFrameWithTestGrey() {
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x) ImageFrame[y * kFrameSize + x] = TestGrey(x, y);
}

TEST_F(LibtiffTest, LibtiffReadsEveryGreyFileWeWrite) {
  FillFrameWithTestGrey();
  // The writer rounds both sides down to a multiple of 8: the second window is 100 x 37 and gives
  // 96 x 32, the third is 412 x 8 and gives 408 x 8.
  for (const Rect window : {Rect{0, 0, 511, 511}, Rect{5, 9, 104, 45}, Rect{100, 0, 511, 7}}) {
    WorkWindow = window;
    ASSERT_EQ(WriteTiff("ours.tif"), 0);
    const Image image = ReadWithLibtiff("ours.tif");
    const uint32_t width = (window.right - window.left + 1) & ~7;
    const uint32_t height = (window.bottom - window.top + 1) & ~7;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_EQ(image.bits, 8);
    // Checked before the loop below indexes the rows; libtiff's own messages tell why rows are
    // short.
    ASSERT_EQ(image.rows.size(), height) << libtiffErrors;
    for (uint32_t r = 0; r < height; ++r)
      ASSERT_EQ(image.rows[r], std::string(reinterpret_cast<const char*>(ImageFrame) +
                                               (window.top + r) * 512 + window.left, width));
  }
  EXPECT_EQ(libtiffErrors, "");
}

TEST_F(LibtiffTest, LibtiffReadsEveryOneBitFileWeWrite) {
  ASSERT_TRUE(AllocBinaryPlane());
  const std::vector<std::string> bits = BitRows(512, 512);
  // The plane has 64 bytes a row, the same as a packed row of 512 pixels, so rows are copied as
  // they are.
  for (int y = 0; y < 512; ++y) std::copy(bits[y].begin(), bits[y].end(), BinaryPlane + 64 * y);
  // The second window starts at column 13, inside byte 1, so its rows begin at column 8. It is 288
  // x 81 and gives 36 bytes a row and 80 rows.
  for (const Rect window : {Rect{0, 0, 511, 511}, Rect{13, 20, 300, 100}}) {
    WorkWindow = window;
    ASSERT_EQ(WriteTiff("ours1.tif"), 0);
    const Image image = ReadWithLibtiff("ours1.tif");
    const uint32_t width = (window.right - window.left + 1) & ~7;
    ASSERT_EQ(image.width, width);
    EXPECT_EQ(image.bits, 1);
    ASSERT_EQ(image.rows.size(), static_cast<std::size_t>((window.bottom - window.top + 1) & ~7));
    for (std::size_t r = 0; r < image.rows.size(); ++r)
      ASSERT_EQ(image.rows[r], bits[window.top + r].substr(window.left / 8, width / 8));
  }
  EXPECT_EQ(libtiffErrors, "");
}

TEST_F(LibtiffTest, WeReadGreyFilesLibtiffWritesInAnyStrips) {
  // 0 is one strip. At 512 rows, strips of 1 row make 512 strips, and strips of 7 make 74, the
  // last with a single row.
  for (const uint32_t rowsPerStrip : {0u, 32u, 1u, 7u}) {
    for (const Layout l : {Layout{512, 512}, Layout{300, 100}}) {
      Layout layout = l;
      layout.rowsPerStrip = rowsPerStrip;
      WriteWithLibtiff("theirs.tif", layout, GreyRows(layout.width, layout.height));
      // Pixels right of and below the picture must still hold this 1 after the read.
      test::FillFrame(1);
      ASSERT_EQ(ReadTiff("theirs.tif"), static_cast<int16_t>(layout.width))
          << layout.width << " wide in strips of " << rowsPerStrip;
      for (uint32_t y = 0; y < 512; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
          const bool inside = x < layout.width && y < layout.height;
          ASSERT_EQ(ImageFrame[y * 512 + x], inside ? TestGrey(static_cast<int>(x), static_cast<int>(y)) : 1)
              << x << "," << y << " in strips of " << rowsPerStrip;
        }
    }
  }
}

TEST_F(LibtiffTest, WeReadOneBitFilesLibtiffWrites) {
  for (const uint32_t rowsPerStrip : {0u, 16u}) {
    // 60 rows in strips of 16 make four strips, the last of 12 rows; a row is 13 bytes with 4
    // unused bits.
    const Layout layout{100, 60, 1, 1, COMPRESSION_NONE, rowsPerStrip};
    const std::vector<std::string> rows = BitRows(layout.width, layout.height);
    WriteWithLibtiff("theirs1.tif", layout, rows);
    ASSERT_EQ(ReadTiff("theirs1.tif"), 100);
    for (uint32_t y = 0; y < layout.height; ++y)
      for (uint32_t x = 0; x < layout.width; ++x) {
        const bool set = static_cast<uint8_t>(rows[y][x / 8]) & (0x80 >> x % 8);
        ASSERT_EQ(ImageFrame[y * 512 + x], set ? 128 : 0) << x << "," << y;
      }
  }
}

TEST_F(LibtiffTest, FilesOutsideTheSubsetAreAnUncompatibleFormat) {
  struct Case {
    const char* what;
    Layout layout;
    // Bytes in a row of 64 pixels, 128 for 16 bits and 192 for three samples. libtiff reads that
    // many from each row string, so a smaller number would send it past the end.
    uint32_t rowBytes;
  };
  const Case cases[] = {
      {"big-endian", {64, 64, 8, 1, COMPRESSION_NONE, 0, true}, 64},
      {"LZW", {64, 64, 8, 1, COMPRESSION_LZW}, 64},
      {"16 bits", {64, 64, 16, 1}, 128},
      {"RGB", {64, 64, 8, 3}, 192},
  };
  for (const Case& c : cases) {
    WriteWithLibtiff("theirs.tif", c.layout, std::vector<std::string>(64, std::string(c.rowBytes, '\x55')));
    // Enter picks the file. No key is left for the message that follows, so the command ends in
    // InputExhausted with the message still on the screen, where MessageShown finds it.
    test::QueueKey("Enter");
    EXPECT_THROW(LoadCommand(), test::InputExhausted);
    EXPECT_TRUE(test::MessageShown("Uncompatible format")) << c.what;
    EXPECT_EQ(ReadTiff("theirs.tif"), -4) << c.what;
  }
}

}  // namespace
}  // namespace zu
