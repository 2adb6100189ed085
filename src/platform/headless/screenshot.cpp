// Shots: the visible screen and the palette into an 8-bit indexed PNG, written whole or not at all.
#include "platform/headless/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"

namespace zu::headless {

namespace {

// libpng reports its faults through a long jump; everything it needs is set up before.
bool EncodePng(FILE* file, png_color* colours, png_bytep* rows, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "the PNG encoder failed";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenPng(const std::string& path, std::string& error) {
  png_color colours[256];
  const PaletteEntry* palette = CurrentPalette();
  auto eightBit = [](uint8_t level) { return static_cast<png_byte>((level * 255 + 31) / 63); };
  for (int i = 0; i < 256; ++i)
    colours[i] = {eightBit(palette[i].red), eightBit(palette[i].green), eightBit(palette[i].blue)};
  png_bytep rows[kScreenHeight];
  for (int y = 0; y < kScreenHeight; ++y) rows[y] = SurfacePixels() + y * kScreenWidth;

  // Written beside the target and renamed when whole, so that no half-written picture is left
  // under the name asked for.
  std::string partial = path + ".part";
  FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string why;
  bool encoded = EncodePng(file, colours, rows, why);
  bool closed = std::fclose(file) == 0;
  if (!encoded || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
    if (why.empty()) why = std::strerror(errno);
    std::remove(partial.c_str());
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace zu::headless
