// Photos in: the decoder library opened at the first photo, its samples made grey, and the
// picture written as a file the program's own reader loads.
#include "import/importer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/newfiles.h"
#include "platform/sharedlibrary.h"
#include "sources/camera.h"
#include "sources/tiffformat.h"

namespace zu::import {

namespace {

namespace fs = std::filesystem;

using DecodeEntry = decltype(&zu_import_decode_photo_1);

// The input opened as the platform opens a file named on the command line (a pipe is read
// whole). The decoder reads it by the name of the open file, never by the user's name, in
// which it would take "[...]" for load options.
FILE* OpenInput(const std::string& path, std::string& why) {
  std::string readFrom;
  FILE* file = OpenNamedInput(path, readFrom, why);
  if (file == nullptr) why = why == kNotRegularFile ? "is " + why : "cannot be read: " + why;
  return file;
}

// Where the decoder library may be: beside the program in a build tree, and in the library
// folder of the prefix the program is installed in.
std::vector<std::string> DecoderPlaces() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  const fs::path here(folder);
  return {(here / ZU_DECODER_FILE).string(),
          (here / ZU_DECODER_FROM_BINARY / ZU_DECODER_FILE).lexically_normal().string()};
}

std::string Listed(const std::vector<std::string>& places) {
  std::string list;
  for (const std::string& place : places) list += (list.empty() ? "" : " nor ") + place;
  return places.empty() ? "the program's own folder is unknown" : "neither " + list + " exists";
}

// The decoder's entry, from the first of its places that holds the library; null with the
// reason when it is not there or cannot be loaded.
DecodeEntry LoadDecoder(std::string& why) {
  const std::vector<std::string> places = DecoderPlaces();
  for (const std::string& place : places) {
    std::error_code error;
    if (!fs::exists(place, error)) continue;
    std::string reason;
    void* library = OpenLibrary(place, reason);
    void* entry = library == nullptr ? nullptr : LibraryEntry(library, kDecodeEntryName, reason);
    if (entry == nullptr)
      why = "cannot be decoded: the photo decoder " + place + " cannot be loaded: " + reason;
    return reinterpret_cast<DecodeEntry>(entry);
  }
  why = "cannot be decoded: the photo decoder " ZU_DECODER_FILE " is missing: " + Listed(places);
  return nullptr;
}

// Loaded once, at the first photo; a decoder that could not be loaded is looked for again.
DecodeEntry Decoder(std::string& why) {
  static DecodeEntry entry = nullptr;
  if (entry == nullptr) entry = LoadDecoder(why);
  return entry;
}

uint8_t Sample8(const uint8_t* samples, size_t i, bool sixteenBits) {
  if (!sixteenBits) return samples[i];
  uint16_t v;
  std::memcpy(&v, samples + 2 * i, sizeof v);
  return static_cast<uint8_t>((uint32_t(v) * 255 + 32767) / 65535);
}

void MakeGrey(const DecodedPhoto& photo, GreyPicture& picture) {
  const uint8_t* samples = photo.samples.data();
  const size_t bands = static_cast<size_t>(photo.bands);
  picture.width = photo.width;
  picture.height = photo.height;
  picture.pixels.resize(size_t(picture.width) * picture.height);
  // Grey with alpha keeps its first band; colour, with or without alpha, its first three.
  for (size_t p = 0; p < picture.pixels.size(); ++p) {
    const size_t i = p * bands;
    picture.pixels[p] = bands < 3 ? Sample8(samples, i, photo.sixteenBits)
                                  : RgbGrey(Sample8(samples, i, photo.sixteenBits),
                                         Sample8(samples, i + 1, photo.sixteenBits),
                                         Sample8(samples, i + 2, photo.sixteenBits));
  }
}

}  // namespace

bool ImportPicture(const std::string& path, GreyPicture& picture, std::string& why) {
  FILE* input = OpenInput(path, why);
  if (input == nullptr) return false;
  const DecodeEntry decode = Decoder(why);
  DecodedPhoto photo;
  const bool made = decode != nullptr && decode(NameOfOpenFile(input).c_str(), photo, why);
  std::fclose(input);
  if (made) MakeGrey(photo, picture);
  return made;
}

bool ImportStartUpPicture(const std::string& path, GreyPicture& picture, std::string& why) {
  if (Decoder(why) == nullptr) {
    std::fprintf(stderr, "zu: %s %s\n", path.c_str(), why.c_str());
    return false;
  }
  return ImportPicture(path, picture, why);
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
