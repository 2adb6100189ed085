// The photo decoder, a library of its own: any image libvips decodes, upright and shrunk to fit
// the frame, read from top to bottom once and never held whole.
#include "import/decoder.h"

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zu::import {

namespace {

// libvips objects are reference counted; each step of the conversion hands its result on.
struct Image {
  VipsImage* image = nullptr;
  Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() { Reset(nullptr); }
  void Reset(VipsImage* next) {
    if (image != nullptr) g_object_unref(image);
    image = next;
  }
};

// The first line of what libvips said, then its error buffer emptied for the next call.
std::string VipsReason() {
  std::string said = vips_error_buffer();
  vips_error_clear();
  said = said.substr(0, said.find('\n'));
  return said.empty() ? "libvips gives no reason" : said;
}

// libvips warns on standard error as it meets a damaged part ("error in tile …"); what the
// user needs is the one line the import gives, with libvips's reason when the decode fails.
void DropWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool Started(std::string& why) {
  static const bool started = [] {
    if (VIPS_INIT("zu") != 0) return false;
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, DropWarning, nullptr);
    return true;
  }();
  if (!started) why = "libvips cannot start: " + VipsReason();
  return started;
}

std::string Mebibytes(int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); }

// The decode's work is its samples: the pixel count alone lets a float image of four bands
// through that takes a minute to decode. False, with the reason, beyond either limit.
bool WithinBudget(const VipsImage* image, std::string& why) {
  const int width = image->Xsize, height = image->Ysize;
  const int64_t pixels = int64_t(width) * height;
  const std::string size = std::to_string(width) + " × " + std::to_string(height);
  if (pixels > kMaxPixels) {
    why = "has " + size + " pixels, more than the " + std::to_string(kMaxPixels) + " zu decodes";
    return false;
  }
  const int64_t bytes =
      pixels * image->Bands * static_cast<int64_t>(vips_format_sizeof(image->BandFmt));
  if (bytes <= kMaxSampleBytes) return true;
  why = "has " + size + " pixels of " + std::to_string(image->Bands) + " samples of " +
        std::to_string(vips_format_sizeof(image->BandFmt)) + " bytes, " + Mebibytes(bytes) +
        " MiB to decode, more than the " + Mebibytes(kMaxSampleBytes) + " MiB zu decodes";
  return false;
}

struct Size {
  int width, height;
};

// The picture's size: shrunk to fit kSide × kSide with its shape kept, never enlarged. The fit
// is the same either way round, so a turned photo is sized before it is turned.
Size Fitted(int width, int height) {
  if (width <= kSide && height <= kSide) return {width, height};
  const double scale = std::min(double(kSide) / width, double(kSide) / height);
  return {std::clamp(int(std::lround(width * scale)), 1, kSide),
          std::clamp(int(std::lround(height * scale)), 1, kSide)};
}

// The JPEG loader's own reduction (1, 2, 4 or 8), decoding each block at a fraction of its
// size: the largest that still leaves at least the fitted size, so the resize after it only
// reduces and the result keeps its sharpness.
int JpegShrink(int width, int height) {
  const Size fitted = Fitted(width, height);
  int shrink = 8;
  while (shrink > 1 && (width / shrink < fitted.width || height / shrink < fitted.height))
    shrink /= 2;
  return shrink;
}

// Read from top to bottom in one pass: the photo is never decoded whole into memory.
VipsImage* Load(const char* path, int jpegShrink) {
  if (jpegShrink > 1)
    return vips_image_new_from_file(path, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on",
                                    VIPS_FAIL_ON_ERROR, "shrink", jpegShrink, nullptr);
  return vips_image_new_from_file(path, "access", VIPS_ACCESS_SEQUENTIAL, "fail_on",
                                  VIPS_FAIL_ON_ERROR, nullptr);
}

// `fitted` receives the picture's size, from the size the photo was stored at.
bool Open(const char* path, Image& image, Size& fitted, std::string& why) {
  const char* loader = vips_foreign_find_load(path);
  if (loader == nullptr) {
    vips_error_clear();
    why = "is not an image of any format libvips decodes";
    return false;
  }
  // Only the header is read here: the size is checked before any pixel is decoded.
  image.Reset(Load(path, 1));
  if (image.image == nullptr) {
    why = "cannot be decoded: " + VipsReason();
    return false;
  }
  if (!WithinBudget(image.image, why)) return false;
  const int width = image.image->Xsize, height = image.image->Ysize;
  fitted = Fitted(width, height);
  const int shrink = std::strcmp(loader, "VipsForeignLoadJpegFile") == 0
                         ? JpegShrink(width, height) : 1;
  if (shrink == 1) return true;
  image.Reset(Load(path, shrink));
  if (image.image != nullptr) return true;
  why = "cannot be decoded: " + VipsReason();
  return false;
}

// One step: `make` (input, output) → libvips status.
template <typename Make>
bool Step(Image& image, Make make, std::string& why) {
  VipsImage* next = nullptr;
  if (make(image.image, &next) != 0) {
    why = "cannot be decoded: " + VipsReason();
    return false;
  }
  image.Reset(next);
  return true;
}

bool IsColourSpaceOfItsOwn(VipsInterpretation interpretation) {
  switch (interpretation) {
    case VIPS_INTERPRETATION_CMYK:
    case VIPS_INTERPRETATION_LAB:
    case VIPS_INTERPRETATION_LABQ:
    case VIPS_INTERPRETATION_LABS:
    case VIPS_INTERPRETATION_LCH:
    case VIPS_INTERPRETATION_CMC:
    case VIPS_INTERPRETATION_XYZ:
    case VIPS_INTERPRETATION_YXY:
    case VIPS_INTERPRETATION_scRGB:
    case VIPS_INTERPRETATION_HSV:
      return true;
    default:
      return false;
  }
}

// In RGB or grey samples of 8 or 16 bits, as stored: every step here takes its rows in order.
bool MakeSamples(Image& image, std::string& why) {
  if (IsColourSpaceOfItsOwn(vips_image_guess_interpretation(image.image)) &&
      !Step(image, [](VipsImage* in, VipsImage** out) {
        return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
      }, why))
    return false;
  const VipsBandFormat format = image.image->BandFmt;
  return format == VIPS_FORMAT_UCHAR || format == VIPS_FORMAT_USHORT ||
         Step(image, [](VipsImage* in, VipsImage** out) {
           return vips_cast(in, out, VIPS_FORMAT_UCHAR, nullptr);
         }, why);
}

// At the fitted size, not yet turned upright. The shrink comes before the grey levels are
// made so that a large photo is never held whole; averaging commutes with the weighted sum up
// to the rounding of the result.
bool Shrink(Image& image, Size fitted, std::string& why) {
  const int width = image.image->Xsize, height = image.image->Ysize;
  if (width == fitted.width && height == fitted.height) return true;
  if (!Step(image, [&](VipsImage* in, VipsImage** out) {
        return vips_resize(in, out, double(fitted.width) / width, "vscale",
                           double(fitted.height) / height, nullptr);
      }, why))
    return false;
  // The resize rounds its size on its own; the picture takes exactly the size computed here.
  if (image.image->Xsize == fitted.width && image.image->Ysize == fitted.height) return true;
  return Step(image, [&](VipsImage* in, VipsImage** out) {
    return vips_embed(in, out, 0, 0, fitted.width, fitted.height, "extend", VIPS_EXTEND_COPY,
                      nullptr);
  }, why);
}

// Turned by its EXIF orientation. A turn reads the picture by columns, which a photo read once
// from the top cannot give: the small picture is made whole in memory first.
bool Upright(Image& image, std::string& why) {
  VipsImage* whole = vips_image_copy_memory(image.image);
  if (whole == nullptr) {
    why = "cannot be decoded: " + VipsReason();
    return false;
  }
  image.Reset(whole);
  return Step(image, [](VipsImage* in, VipsImage** out) { return vips_autorot(in, out, nullptr); },
              why);
}

bool Extract(Image& image, DecodedPhoto& photo, std::string& why) {
  size_t size = 0;
  void* memory = vips_image_write_to_memory(image.image, &size);
  if (memory == nullptr) {
    why = "cannot be decoded: " + VipsReason();
    return false;
  }
  photo.width = image.image->Xsize;
  photo.height = image.image->Ysize;
  photo.bands = image.image->Bands;
  photo.sixteenBits = image.image->BandFmt == VIPS_FORMAT_USHORT;
  const auto* bytes = static_cast<const uint8_t*>(memory);
  photo.samples.assign(bytes, bytes + size);
  g_free(memory);
  return true;
}

}  // namespace

}  // namespace zu::import

extern "C" __attribute__((visibility("default"))) bool zu_import_decode_photo_1(
    const char* path, zu::import::DecodedPhoto& photo, std::string& why) {
  using namespace zu::import;
  if (!Started(why)) return false;
  Image image;
  Size fitted{};
  return Open(path, image, fitted, why) && MakeSamples(image, why) &&
         Shrink(image, fitted, why) && Upright(image, why) && Extract(image, photo, why);
}
