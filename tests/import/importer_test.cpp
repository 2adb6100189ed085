// Photos of other formats made into files the program's own reader loads: upright, shrunk to
// fit, grey as the RGB grabber makes it. The test images are made here with libvips.
#include <sys/wait.h>
#include <vips/vips.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "import/importer.h"
#include "platform/graphics.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"
#include "sources/tiffformat.h"
#include "sources/tiffreader.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using ImportTest = ScreenTest;
using Rgb = std::array<int, 3>;

// Stored quadrants: top left, top right, bottom left, bottom right.
const Rgb kColours[4] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}};

int Formula(const Rgb& c) { return (306 * c[0] + 601 * c[1] + 117 * c[2] + 512) >> 10; }

// An RGB image of four flat quadrants, 8 or 16 bits a sample (a 16-bit sample v · 257 + 100,
// which scales back to v).
VipsImage* Quadrants(int width, int height, bool sixteenBits) {
  const int bytes = sixteenBits ? 2 : 1;
  std::vector<uint8_t> data(size_t(width) * height * 3 * bytes);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int b = 0; b < 3; ++b) {
        const int v = kColours[(y >= height / 2) * 2 + (x >= width / 2)][b];
        const size_t i = (size_t(y) * width + x) * 3 + b;
        if (sixteenBits) {
          const uint16_t wide = static_cast<uint16_t>(v * 257 + 100);
          std::memcpy(&data[2 * i], &wide, 2);
        } else {
          data[i] = static_cast<uint8_t>(v);
        }
      }
  VipsImage* image = vips_image_new_from_memory_copy(
      data.data(), data.size(), width, height, 3,
      sixteenBits ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
  image->Type = sixteenBits ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
  return image;
}

// The stored 8-bit values at a point of a file, read without turning it upright.
Rgb StoredAt(const std::string& path, int x, int y) {
  VipsImage* image = vips_image_new_from_file(path.c_str(), nullptr);
  double* values = nullptr;
  int count = 0;
  Rgb rgb{};
  if (image != nullptr && vips_getpoint(image, &values, &count, x, y, nullptr) == 0)
    for (int b = 0; b < 3 && b < count; ++b) rgb[b] = int(values[b]);
  g_free(values);
  if (image != nullptr) g_object_unref(image);
  return rgb;
}

struct Case {
  const char* file;
  int storedWidth, storedHeight;
  std::function<int(VipsImage*, const char*)> save;
  int width, height;             // as loaded
  std::array<int, 4> shownFrom;  // the stored quadrant each loaded quadrant shows
  bool sixteenBits = false;  // samples v · 257 + 100
  bool lossy = false;  // the stored values are read back from the file
  bool grey = false;   // saved as the red band alone
};

// The red band alone, black stored as the highest value ("min-is-white").
int SaveMinIsWhiteGrey(VipsImage* image, const char* file) {
  VipsImage* red = nullptr;
  if (vips_extract_band(image, &red, 0, nullptr) != 0) return -1;
  red->Type = VIPS_INTERPRETATION_B_W;
  const int result = vips_tiffsave(red, file, "miniswhite", TRUE, nullptr);
  g_object_unref(red);
  return result;
}

TEST_F(ImportTest, PhotosBecomeUprightGreyFilesOfTheSubset) {
  const Case cases[] = {
      // EXIF orientation 6: the stored picture is shown turned a quarter clockwise.
      {"rotated.jpg", 80, 40,
       [](VipsImage* image, const char* file) {
         vips_image_set_int(image, VIPS_META_ORIENTATION, 6);
         return vips_jpegsave(image, file, "Q", 100, nullptr);
       },
       40, 80, {2, 0, 3, 1}, false, true},
      {"deep.png", 60, 50,
       [](VipsImage* image, const char* file) {
         return vips_pngsave(image, file, "bitdepth", 16, nullptr);
       },
       60, 50, {0, 1, 2, 3}, true},
      {"lzw.tif", 64, 64,
       [](VipsImage* image, const char* file) {
         return vips_tiffsave(image, file, "compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW,
                              nullptr);
       },
       64, 64, {0, 1, 2, 3}},
      {"large.png", 2000, 1000,
       [](VipsImage* image, const char* file) { return vips_pngsave(image, file, nullptr); },
       512, 256, {0, 1, 2, 3}},
      {"lossless.webp", 48, 48,
       [](VipsImage* image, const char* file) {
         return vips_webpsave(image, file, "lossless", TRUE, nullptr);
       },
       48, 48, {0, 1, 2, 3}},
      {"miniswhite.tif", 32, 600, SaveMinIsWhiteGrey, 27, 512, {0, 1, 2, 3}, false, false, true},
  };
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VipsImage* image = Quadrants(c.storedWidth, c.storedHeight, c.sixteenBits);
    ASSERT_EQ(c.save(image, c.file), 0) << vips_error_buffer();
    g_object_unref(image);

    ASSERT_EQ(import::ImportCommand(c.file, "out.tif"), 0);
    FillFrame(7);
    ASSERT_EQ(ReadTiff("out.tif"), std::max(c.width, c.height));
    EXPECT_EQ(WorkWindow.right, c.width - 1);
    EXPECT_EQ(WorkWindow.bottom, c.height - 1);
    for (int q = 0; q < 4; ++q) {
      const int x = c.width / 4 + (q % 2) * c.width / 2, y = c.height / 4 + (q / 2) * c.height / 2;
      const int s = c.shownFrom[q];
      const Rgb stored = c.lossy ? StoredAt(c.file, c.storedWidth / 4 + (s % 2) * c.storedWidth / 2,
                                            c.storedHeight / 4 + (s / 2) * c.storedHeight / 2)
                                 : kColours[s];
      EXPECT_NEAR(ImageFrame[512 * y + x], c.grey ? stored[0] : Formula(stored), 1)
          << "quadrant " << q;
    }
  }
}

// The shown quadrants of each EXIF orientation on a JPEG large enough to be decoded at a
// quarter of its size and turned after it is shrunk.
TEST_F(ImportTest, EveryOrientationIsTurnedUprightAfterTheShrink) {
  struct Orientation {
    int tag;
    std::array<int, 4> shownFrom;  // the stored quadrant each shown quadrant shows
  };
  const Orientation orientations[] = {
      {1, {0, 1, 2, 3}}, {2, {1, 0, 3, 2}}, {3, {3, 2, 1, 0}}, {4, {2, 3, 0, 1}},
      {5, {0, 2, 1, 3}}, {6, {2, 0, 3, 1}}, {7, {3, 1, 2, 0}}, {8, {1, 3, 0, 2}},
  };
  constexpr int kStoredWidth = 2100, kStoredHeight = 1400;  // fitted: 512 × 341
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  for (const Orientation& o : orientations) {
    SCOPED_TRACE(o.tag);
    // A new image each time: a saved one keeps the EXIF block of its first save.
    VipsImage* image = Quadrants(kStoredWidth, kStoredHeight, false);
    vips_image_set_int(image, VIPS_META_ORIENTATION, o.tag);
    ASSERT_EQ(vips_jpegsave(image, "turned.jpg", "Q", 95, nullptr), 0) << vips_error_buffer();
    g_object_unref(image);
    GreyPicture picture;
    std::string why;
    ASSERT_TRUE(import::ImportPicture("turned.jpg", picture, why)) << why;
    const bool across = o.tag >= 5;
    EXPECT_EQ(picture.width, across ? 341 : 512);
    EXPECT_EQ(picture.height, across ? 512 : 341);
    for (int q = 0; q < 4; ++q) {
      const int x = picture.width / 4 + (q % 2) * picture.width / 2;
      const int y = picture.height / 4 + (q / 2) * picture.height / 2;
      const int s = o.shownFrom[q];
      const Rgb stored = StoredAt("turned.jpg", kStoredWidth / 4 + (s % 2) * kStoredWidth / 2,
                                  kStoredHeight / 4 + (s / 2) * kStoredHeight / 2);
      EXPECT_NEAR(picture.pixels[size_t(y) * picture.width + x], Formula(stored), 1)
          << "quadrant " << q;
    }
  }
}

// The grey levels of a full decode of `file`, shrunk with libvips as the importer shrinks.
std::vector<uint8_t> FullDecode(const char* file, int width, int height) {
  VipsImage* image = vips_image_new_from_file(file, nullptr);
  VipsImage* shrunk = nullptr;
  EXPECT_EQ(vips_resize(image, &shrunk, double(width) / image->Xsize, "vscale",
                        double(height) / image->Ysize, nullptr), 0);
  size_t size = 0;
  auto* rgb = static_cast<uint8_t*>(vips_image_write_to_memory(shrunk, &size));
  std::vector<uint8_t> grey(size / 3);
  for (size_t p = 0; p < grey.size(); ++p)
    grey[p] = uint8_t(Formula({rgb[3 * p], rgb[3 * p + 1], rgb[3 * p + 2]}));
  g_free(rgb);
  g_object_unref(shrunk);
  g_object_unref(image);
  return grey;
}

// A photo decoded at a fraction of its size by the JPEG loader: its grey levels stay within a
// few levels of a full decode everywhere, on a texture that shows any shift or blur.
TEST_F(ImportTest, AJpegDecodedSmallStaysCloseToAFullDecode) {
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  VipsImage* bands[3] = {};
  for (int b = 0; b < 3; ++b)
    ASSERT_EQ(vips_perlin(&bands[b], 3000, 2000, "cell_size", 40 + 50 * b, "seed", b, nullptr), 0);
  VipsImage *joined = nullptr, *scaled = nullptr;
  ASSERT_EQ(vips_bandjoin(bands, &joined, 3, nullptr), 0);
  ASSERT_EQ(vips_linear1(joined, &scaled, 127, 128, "uchar", TRUE, nullptr), 0);
  ASSERT_EQ(vips_jpegsave(scaled, "texture.jpg", "Q", 90, nullptr), 0) << vips_error_buffer();
  for (VipsImage* image : {bands[0], bands[1], bands[2], joined, scaled}) g_object_unref(image);

  GreyPicture picture;
  std::string why;
  ASSERT_TRUE(import::ImportPicture("texture.jpg", picture, why)) << why;
  ASSERT_EQ(picture.width, 512);
  ASSERT_EQ(picture.height, 341);
  const std::vector<uint8_t> full = FullDecode("texture.jpg", 512, 341);
  ASSERT_EQ(full.size(), picture.pixels.size());
  int largest = 0;
  long sum = 0;
  for (size_t p = 0; p < full.size(); ++p) {
    const int difference = std::abs(int(picture.pixels[p]) - full[p]);
    largest = std::max(largest, difference);
    sum += difference;
  }
  EXPECT_LE(largest, 4);
  EXPECT_LE(double(sum) / full.size(), 0.75);
}

// A PNG of one pixel whose header then claims 20000 × 20000: refused before decoding.
void WriteHugePng(const char* file) {
  VipsImage* image = vips_image_new_matrix(1, 1);
  VipsImage* bytes = nullptr;
  vips_cast(image, &bytes, VIPS_FORMAT_UCHAR, nullptr);
  ASSERT_EQ(vips_pngsave(bytes, file, nullptr), 0);
  g_object_unref(bytes);
  g_object_unref(image);
  std::string png = ReadFile(file);
  for (int field : {16, 20})
    for (int i = 0; i < 4; ++i) png[field + i] = static_cast<char>((20000u >> (24 - 8 * i)) & 0xFF);
  const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  WriteFile(file, png);
}

// The directory of a tiled TIFF of 10000 × 10000 pixels of four 32-bit float samples, its
// tiles all pointing at one block: a decoder reads only the directory before it is refused.
std::string FloatTiffHeader() {
  test::TiffBuilder tiff;
  const uint32_t tile = tiff.Append(std::string(256, '\0'));
  const uint32_t bits = tiff.AppendTable({32, 32, 32, 32}, 2);
  const uint32_t formats = tiff.AppendTable({3, 3, 3, 3}, 2);
  const uint32_t tiles = 40 * 40;
  const uint32_t offsets = tiff.AppendTable(std::vector<uint32_t>(tiles, tile), 4);
  const uint32_t counts = tiff.AppendTable(std::vector<uint32_t>(tiles, 256), 4);
  tiff.Add(256, 4, 1, 10000);
  tiff.Add(257, 4, 1, 10000);
  tiff.Add(258, 3, 4, bits);
  tiff.AddShort(259, 1);
  tiff.AddShort(262, 2);
  tiff.AddShort(277, 4);
  tiff.AddShort(284, 1);
  tiff.AddShort(322, 256);
  tiff.AddShort(323, 256);
  tiff.Add(324, 4, tiles, offsets);
  tiff.Add(325, 4, tiles, counts);
  tiff.AddShort(338, 2);
  tiff.Add(339, 3, 4, formats);
  return tiff.Finish();
}

// A JPEG cut short: libvips warns of each damaged tile before it gives up.
void WriteCutJpeg(const char* file) {
  VipsImage* image = Quadrants(300, 200, false);
  ASSERT_EQ(vips_jpegsave(image, "whole.jpg", nullptr), 0) << vips_error_buffer();
  g_object_unref(image);
  WriteFile(file, ReadFile("whole.jpg").substr(0, 1500));
}

TEST_F(ImportTest, WhatCannotBeImportedIsAClearErrorWithANonZeroStatus) {
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  WriteFile("notes.txt", "Measured on Monday: three discs.\n");
  WriteHugePng("huge.png");
  WriteFile("floats.tif", FloatTiffHeader());
  WriteCutJpeg("cut.jpg");
  const std::pair<const char*, const char*> cases[] = {
      {"notes.txt", "zu: notes.txt is not an image of any format libvips decodes"},
      {"missing.jpg", "zu: missing.jpg cannot be read: No such file or directory"},
      {"huge.png", "zu: huge.png has 20000 × 20000 pixels, more than the 100000000 zu decodes"},
      {"floats.tif", "zu: floats.tif has 10000 × 10000 pixels of 4 samples of 4 bytes, 1526 MiB "
                     "to decode, more than the 512 MiB zu decodes"},
      // One line, libvips's reason in it, none of its warnings before it.
      {"cut.jpg", "zu: cut.jpg cannot be decoded: VipsJpeg: Premature end of input file"},
  };
  for (auto [file, says] : cases) {
    const std::string command =
        std::string(ZU_BINARY) + " --import " + file + " out.tif 2>stderr.txt </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1) << file;
    EXPECT_EQ(ReadFile("stderr.txt"), std::string(says) + "\n");
    EXPECT_FALSE(std::filesystem::exists("out.tif")) << file;
  }
}

// Named at start-up, a photo is converted in memory and loaded, and zu says so once.
TEST_F(ImportTest, APhotoNamedAtStartUpIsConvertedAndLoaded) {
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  VipsImage* image = Quadrants(700, 350, false);
  ASSERT_EQ(vips_jpegsave(image, "photo.jpg", nullptr), 0);
  g_object_unref(image);
  WriteFile("look.zus", "shot start.png\nkey Esc\nkey Enter\n");
  const std::string command = std::string(ZU_BINARY) +
                              " --headless --script look.zus photo.jpg >stdout.txt "
                              "2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(ReadFile("stderr.txt"),
            "zu: photo.jpg is not a TIFF file of the program's own kind: converted to 512 × 256 "
            "grey levels and loaded\n");
  PngImage shot = ReadPng("start.png");
  ASSERT_EQ(shot.pixels.size(), 640u * 480u);
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
  EXPECT_EQ(TextAt(606, 8, 3, TextColor), "512");
  EXPECT_EQ(TextAt(606, 24, 3, TextColor), "256");
}

// The exit status of zu run with `arguments` in the current folder, its standard error in
// stderr.txt.
int RunZu(const std::string& binary, const std::string& arguments,
          const std::string& environment = "") {
  const std::string command = environment + " " + binary + " " + arguments +
                              " >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void SavePhoto(const char* file) {
  VipsImage* image = Quadrants(64, 48, false);
  ASSERT_EQ(vips_pngsave(image, file, nullptr), 0) << vips_error_buffer();
  g_object_unref(image);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A file's name is only its name: brackets are not read as the decoder's load options.
TEST_F(ImportTest, NamesThatLookLikeLoadOptionsAreOnlyNames) {
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  SavePhoto("plain.png");
  for (const char* name : {"photo[1].png", "photo[1]", "scan.png[page=2]", "a[fail_on=none]"}) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file("plain.png", name);
    ASSERT_EQ(import::ImportCommand(name, "out.tif"), 0);
    FillFrame(7);
    EXPECT_EQ(ReadTiff("out.tif"), 64);
    EXPECT_EQ(WorkWindow.right, 63);
    EXPECT_EQ(WorkWindow.bottom, 47);
  }
}

// libvips and the many libraries it brings are loaded only by a run that decodes a photo: a
// run that only starts, or starts with a file of the program's own kind, never pays for them.
TEST_F(ImportTest, OnlyARunThatDecodesAPhotoLoadsTheDecoder) {
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  SavePhoto("photo.png");
  WriteFile("leave.zus", "key Esc\nkey Enter\n");
  const std::string ownKind = std::string(ZU_SOURCE_DIR) + "/assets/spots.tif";
  const std::pair<std::string, bool> runs[] = {
      {"--headless --script leave.zus", false},
      {"--headless --script leave.zus " + ownKind, false},
      {"--headless --script leave.zus photo.png", true},
      {"--import photo.png out.tif", true},
  };
  for (const auto& [arguments, decodes] : runs) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunZu(ZU_BINARY, arguments, "LD_DEBUG=files"), 0);
    const std::string loaded = ReadFile("stderr.txt");
    ASSERT_TRUE(Contains(loaded, "libc.so")) << "the loader reported nothing:\n" << loaded;
    EXPECT_EQ(Contains(loaded, "libzu-import.so"), decodes);
    EXPECT_EQ(Contains(loaded, "libvips"), decodes);
  }
  EXPECT_EQ(ReadFile("out.tif").size(), tiff::kHeaderBytes + 64u * 48u);
}

// A program without its decoder says where it looked, and one beside a file that is not a
// library says what the loader found wrong; nothing is written, and a run that names the
// photo at start-up still starts, with the same line on standard error.
TEST_F(ImportTest, ADecoderThatCannotBeLoadedIsAClearError) {
  ASSERT_EQ(VIPS_INIT("zu-test"), 0);
  SavePhoto("photo.png");
  WriteFile("leave.zus", "key Enter\nkey Esc\nkey Enter\n");
  namespace fs = std::filesystem;
  fs::create_directory("alone");
  fs::copy_file(ZU_BINARY, "alone/zu");
  const std::string beside = (fs::current_path() / "alone/libzu-import.so").string();
  const std::string says = "zu: photo.png cannot be decoded: the photo decoder ";
  const std::pair<const char*, std::string> cases[] = {
      {nullptr, says + "libzu-import.so is missing: neither " + beside + " nor "},
      {"\x7f" "ELF, but no more", says + beside + " cannot be loaded: " + beside + ": "},
  };
  for (const auto& [library, start] : cases) {
    SCOPED_TRACE(start);
    if (library != nullptr) WriteFile(beside, library);
    EXPECT_EQ(RunZu("alone/zu", "--import photo.png out.tif"), 1);
    const std::string said = ReadFile("stderr.txt");
    EXPECT_EQ(said.substr(0, start.size()), start) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(fs::exists("out.tif"));

    EXPECT_EQ(RunZu("alone/zu", "--headless --script leave.zus photo.png"), 0);
    EXPECT_EQ(ReadFile("stderr.txt"), said);
  }
}

}  // namespace
}  // namespace zu::test
