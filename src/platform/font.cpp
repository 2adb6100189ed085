// Reading the PSF font file into the 256 glyphs of 8 × 8 pixels.
#include "platform/font.h"

#ifndef ZU_NO_ZLIB
#include <zlib.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/byteorder.h"

namespace zu {

namespace {

uint8_t glyphs[256][8];

#ifdef ZU_NO_ZLIB
// A build without zlib (the page) reads the font uncompressed, made so when the build packs it.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open the font file " + path + ": " + std::strerror(errno);
    return false;
  }
  uint8_t chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < (1u << 20))
    bytes.insert(bytes.end(), chunk, chunk + got);
  bool failed = std::ferror(file) != 0;
  if (failed) error = "cannot read the font file " + path + ": " + std::strerror(errno);
  std::fclose(file);
  if (!failed && bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
    error = "the font file " + path + " is compressed, and this build reads only plain PSF files";
    failed = true;
  }
  return !failed;
}
#else
// The whole file, inflated when it is gzip-compressed (zlib reads plain files as they are).
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open the font file " + path + ": " + std::strerror(errno);
    return false;
  }
  uint8_t chunk[4096];
  int got;
  // A console font is a few kilobytes; stop long before something else fills the memory.
  while ((got = gzread(file, chunk, sizeof chunk)) > 0 && bytes.size() < (1u << 20))
    bytes.insert(bytes.end(), chunk, chunk + got);
  bool failed = got < 0;
  if (failed) {
    // A read the system refused (a directory, say) is not a damaged file.
    int code = Z_OK;
    gzerror(file, &code);
    error = "cannot read the font file " + path + ": " +
            (code == Z_ERRNO ? std::strerror(errno) : "it is damaged");
  }
  gzclose(file);
  return !failed;
}
#endif

// Finds the 8 × 8 glyph table in a PSF version 1 or 2 file; nullptr and a reason otherwise.
const uint8_t* GlyphTable(const std::vector<uint8_t>& f, std::string& what) {
  if (f.size() >= 4 && f[0] == 0x36 && f[1] == 0x04) {
    uint32_t count = (f[2] & 1) ? 512 : 256;
    if (f[3] != 8) what = "its glyphs are " + std::to_string(f[3]) + " rows high, not 8";
    else if (f.size() < 4 + count * 8) what = "it is shorter than its glyph table";
    else return f.data() + 4;
    return nullptr;
  }
  if (f.size() >= 32 && ReadLe32(f.data()) == 0x864AB572u) {
    uint32_t header = ReadLe32(&f[8]), count = ReadLe32(&f[16]), size = ReadLe32(&f[20]);
    uint32_t height = ReadLe32(&f[24]), width = ReadLe32(&f[28]);
    if (width != 8 || height != 8 || size != 8)
      what = "its glyphs are " + std::to_string(width) + " × " + std::to_string(height) + ", not 8 × 8";
    else if (count < 256) what = "it has fewer than 256 glyphs";
    else if (header > f.size() || f.size() - header < 256u * 8u) what = "it is shorter than its glyph table";
    else return f.data() + header;
    return nullptr;
  }
  what = "it is not a PSF console font";
  return nullptr;
}

}  // namespace

std::string DefaultFontPath() {
  const char* overridden = std::getenv("ZU_FONT");
  if (overridden != nullptr && *overridden != 0) return overridden;
  return "/usr/share/consolefonts/alt-8x8.psf.gz";
}

bool LoadFont(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(path, bytes, error)) return false;
  std::string what;
  const uint8_t* table = GlyphTable(bytes, what);
  if (table == nullptr) {
    error = "the font file " + path + " cannot be used: " + what;
    return false;
  }
  std::memcpy(glyphs, table, sizeof glyphs);
  return true;
}

const uint8_t* Glyph(uint8_t ch) { return glyphs[ch]; }

}  // namespace zu
