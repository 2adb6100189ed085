// WriteTiff: the WorkWindow as one strip behind a fixed 86-byte header, 8-bit, or 1-bit from
// the BinaryPlane while one exists.
#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "pointops/binaryplane.h"
#include "shell/workwindow.h"
#include "sources/tiff.h"
#include "sources/tiffformat.h"

namespace zu {

namespace {

using namespace tiff;

constexpr int16_t kCannotCreate = -1, kShortWrite = -2;

struct HeaderEntry {
  uint16_t tag, type;
  uint32_t value;
};

void FillHeader(uint8_t (&header)[kHeaderBytes], uint16_t width, uint16_t height, uint16_t bits) {
  const HeaderEntry entries[] = {
      {kSubfileType, kShort, 1},     {kImageWidth, kShort, width},   {kImageLength, kShort, height},
      {kBitsPerSample, kShort, bits}, {kPhotometric, kShort, 1},     {kStripOffsets, kLong, kHeaderBytes},
  };
  header[0] = header[1] = 'I';
  Put16(header + 2, 42);
  Put32(header + 4, 8);
  Put16(header + 8, std::size(entries));
  uint8_t* e = header + 10;
  for (const HeaderEntry& entry : entries) {
    Put16(e, entry.tag);
    Put16(e + 2, entry.type);
    Put32(e + 4, 1);
    Put32(e + 8, entry.value);
    e += kEntryBytes;
  }
  Put32(e, 0);  // no further directory
}

// `height` rows of `rowBytes` bytes, `stride` apart from `first`; the dial advances per row.
bool WriteRows(FILE* file, uint8_t* first, int stride, int rowBytes, int height) {
  ProgressDial(0, height);
  for (int r = 0; r < height; ++r) {
    if (!WriteAll(file, first + r * stride, static_cast<std::size_t>(rowBytes))) {
      ProgressDial(height, height);
      return false;
    }
    ProgressDial(r + 1, height);
  }
  return true;
}

bool WriteImage(FILE* file) {
  const Rect w = WorkWindow;
  // Whole bytes of a 1-bit row, and the same rounding for grey images.
  const int width = std::max(0, w.right - w.left + 1) & ~7;
  const int height = std::max(0, w.bottom - w.top + 1) & ~7;
  const bool binary = BinaryPlane != nullptr;
  uint8_t header[kHeaderBytes];
  FillHeader(header, static_cast<uint16_t>(width), static_cast<uint16_t>(height), binary ? 1 : 8);
  if (!WriteAll(file, header, sizeof header)) return false;
  if (width == 0 || height == 0) return true;
  if (binary)
    return WriteRows(file, BinaryPlane + w.top * kPlaneRowBytes + w.left / 8, kPlaneRowBytes,
                     width / 8, height);
  if (width == kMaxSide && height == kMaxSide) return MoveFrameInPieces(file, WriteAll);
  return WriteRows(file, ImageFrame + w.top * kFrameSize + w.left, kFrameSize, width, height);
}

}  // namespace

int16_t WriteTiff(const char* name) {
  FILE* file = OpenFile(name, "wb");
  if (file == nullptr) return kCannotCreate;
  const bool written = WriteImage(file);
  // A full disk may show only when the last buffered bytes go out at the close.
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : kShortWrite;
}

}  // namespace zu
