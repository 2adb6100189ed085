// Photos through libvips: opened, turned upright, shrunk to fit and made grey, then our TIFF.
#include "import/importer.h"

#include <vips/vips.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/newfiles.h"
#include "sources/camera.h"
#include "sources/tiffformat.h"

namespace zu::import {

namespace {

constexpr int kSide = tiff::kMaxSide;  // an imported picture fits the frame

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

bool Started(std::string& why) {
  static const bool started = VIPS_INIT("zu") == 0;
  if (!started) why = "libvips cannot start: " + VipsReason();
  return started;
}

// The input opened as the platform opens a file named on the command line (a pipe is read
// whole); `readFrom` is the name libvips reads it by.
FILE* OpenInput(const std::string& path, std::string& readFrom, std::string& why) {
  FILE* file = OpenNamedInput(path, readFrom, why);
  if (file == nullptr) why = why == kNotRegularFile ? "is " + why : "cannot be read: " + why;
  return file;
}

bool Open(const std::string& path, Image& image, std::string& why) {
  if (vips_foreign_find_load(path.c_str()) == nullptr) {
    vips_error_clear();
    why = "is not an image of any format libvips decodes";
    return false;
  }
  // Only the header is read here: the size is checked before any pixel is decoded.
  image.Reset(vips_image_new_from_file(path.c_str(), "fail_on", VIPS_FAIL_ON_ERROR, nullptr));
  if (image.image == nullptr) {
    why = "cannot be decoded: " + VipsReason();
    return false;
  }
  const int64_t pixels = int64_t(image.image->Xsize) * image.image->Ysize;
  if (pixels > kMaxPixels) {
    why = "has " + std::to_string(image.image->Xsize) + " × " + std::to_string(image.image->Ysize) +
          " pixels, more than the " + std::to_string(kMaxPixels) + " zu decodes";
    return false;
  }
  return true;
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

// Upright, in RGB or grey samples of 8 or 16 bits, at most 512 × 512. The shrink comes before
// the grey levels are made so that a large photo is never held whole; averaging commutes
// with the weighted sum up to the rounding of the result.
bool Prepare(Image& image, std::string& why) {
  if (!Step(image, [](VipsImage* in, VipsImage** out) { return vips_autorot(in, out, nullptr); }, why))
    return false;
  if (IsColourSpaceOfItsOwn(vips_image_guess_interpretation(image.image)) &&
      !Step(image, [](VipsImage* in, VipsImage** out) {
        return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
      }, why))
    return false;
  const VipsBandFormat format = image.image->BandFmt;
  if (format != VIPS_FORMAT_UCHAR && format != VIPS_FORMAT_USHORT &&
      !Step(image, [](VipsImage* in, VipsImage** out) {
        return vips_cast(in, out, VIPS_FORMAT_UCHAR, nullptr);
      }, why))
    return false;
  const int width = image.image->Xsize, height = image.image->Ysize;
  if (width <= kSide && height <= kSide) return true;
  const double scale = std::min(double(kSide) / width, double(kSide) / height);
  const int newWidth = std::clamp(int(std::lround(width * scale)), 1, kSide);
  const int newHeight = std::clamp(int(std::lround(height * scale)), 1, kSide);
  if (!Step(image, [&](VipsImage* in, VipsImage** out) {
        return vips_resize(in, out, double(newWidth) / width, "vscale",
                           double(newHeight) / height, nullptr);
      }, why))
    return false;
  // The resize rounds its size on its own; the picture takes exactly the size computed here.
  if (image.image->Xsize == newWidth && image.image->Ysize == newHeight) return true;
  return Step(image, [&](VipsImage* in, VipsImage** out) {
    return vips_embed(in, out, 0, 0, newWidth, newHeight, "extend", VIPS_EXTEND_COPY, nullptr);
  }, why);
}

uint8_t Sample8(const uint8_t* samples, size_t i, bool sixteenBits) {
  if (!sixteenBits) return samples[i];
  uint16_t v;
  std::memcpy(&v, samples + 2 * i, sizeof v);
  return static_cast<uint8_t>((uint32_t(v) * 255 + 32767) / 65535);
}

bool MakeGrey(Image& image, GreyPicture& picture, std::string& why) {
  size_t size = 0;
  void* memory = vips_image_write_to_memory(image.image, &size);
  if (memory == nullptr) {
    why = "cannot be decoded: " + VipsReason();
    return false;
  }
  const auto* samples = static_cast<const uint8_t*>(memory);
  const bool sixteenBits = image.image->BandFmt == VIPS_FORMAT_USHORT;
  const size_t bands = static_cast<size_t>(image.image->Bands);
  picture.width = image.image->Xsize;
  picture.height = image.image->Ysize;
  picture.pixels.resize(size_t(picture.width) * picture.height);
  // Grey with alpha keeps its first band; colour, with or without alpha, its first three.
  for (size_t p = 0; p < picture.pixels.size(); ++p) {
    const size_t i = p * bands;
    picture.pixels[p] = bands < 3 ? Sample8(samples, i, sixteenBits)
                                  : RgbGrey(Sample8(samples, i, sixteenBits),
                                         Sample8(samples, i + 1, sixteenBits),
                                         Sample8(samples, i + 2, sixteenBits));
  }
  g_free(memory);
  return true;
}

}  // namespace

bool ImportPicture(const std::string& path, GreyPicture& picture, std::string& why) {
  std::string readFrom;
  FILE* input = OpenInput(path, readFrom, why);
  if (input == nullptr) return false;
  Image image;
  const bool made = Started(why) && Open(readFrom, image, why) && Prepare(image, why) &&
                    MakeGrey(image, picture, why);
  std::fclose(input);
  return made;
}

bool WriteSubsetTiff(const std::string& path, const GreyPicture& picture, std::string& why) {
  uint8_t header[tiff::kHeaderBytes];
  tiff::FillHeader(header, static_cast<uint16_t>(picture.width),
                   static_cast<uint16_t>(picture.height), 8);
  // A file that was there stays whole until the new one is.
  const ReplaceResult result = ReplaceHostFile(path, [&](FILE* file) {
    return std::fwrite(header, 1, sizeof header, file) == sizeof header &&
           std::fwrite(picture.pixels.data(), 1, picture.pixels.size(), file) ==
               picture.pixels.size();
  });
  if (result == ReplaceResult::kReplaced) return true;
  why = errno == ENXIO ? std::string("is ") + kNotRegularFile
                       : std::string("cannot be written: ") + std::strerror(errno);
  return false;
}

int ImportCommand(const std::string& in, const std::string& out) {
  GreyPicture picture;
  std::string why;
  if (!ImportPicture(in, picture, why)) {
    std::fprintf(stderr, "zu: %s %s\n", in.c_str(), why.c_str());
    return 1;
  }
  if (!WriteSubsetTiff(out, picture, why)) {
    std::fprintf(stderr, "zu: %s %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zu::import
