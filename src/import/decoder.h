// The photo decoder's one entry, between the program and the library that holds libvips: the
// program opens that library only when a photo is to be decoded, so that its start-up never
// loads libvips and the many libraries libvips brings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources/tiffformat.h"

namespace zu::import {

// The largest side of an imported picture: the frame's.
inline constexpr int kSide = tiff::kMaxSide;

// Larger images are refused before they are decoded: the decoded pixels of a 16-bit colour
// image this size already take most of a gigabyte.
inline constexpr int64_t kMaxPixels = 100'000'000;
// And the samples they hold: 512 MiB takes a 100-million-pixel colour photo of 8-bit samples,
// and refuses one of floating-point samples, whose decode takes a minute.
inline constexpr int64_t kMaxSampleBytes = int64_t(512) << 20;

// A photo decoded upright and shrunk to fit kSide × kSide with its shape kept (never
// enlarged), its samples still as stored: grey or RGB, either with alpha behind, of 8 or of
// 16 bits (host order), rows top first.
struct DecodedPhoto {
  int width = 0, height = 0, bands = 0;
  bool sixteenBits = false;
  std::vector<uint8_t> samples;  // width · height · bands samples
};

// The name the program looks the entry up by. It carries a version: a library left from an
// installation whose DecodedPhoto differs is not found, rather than called.
inline constexpr char kDecodeEntryName[] = "zu_import_decode_photo_1";

}  // namespace zu::import

// The file as a DecodedPhoto; false with the reason ("cannot be decoded: …") when it cannot be
// had. The file is known to be a readable regular file.
extern "C" bool zu_import_decode_photo_1(const char* path, zu::import::DecodedPhoto& photo,
                                         std::string& why);
