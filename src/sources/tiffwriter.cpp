// WriteTiff: the WorkWindow as one strip behind a fixed 86-byte header, 8-bit, or 1-bit from
// the BinaryPlane while one exists.
#include "sources/tiffwriter.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/newfiles.h"
#include "services/binaryplane.h"
#include "services/workwindow.h"
#include "sources/tiffformat.h"

namespace zu {

namespace {

using namespace tiff;

constexpr int16_t kCannotCreate = -1, kShortWrite = -2;

struct HeaderEntry {
  uint16_t tag, type;
  uint32_t value;
};

}  // namespace

void tiff::FillHeader(uint8_t (&header)[kHeaderBytes], uint16_t width, uint16_t height,
                      uint16_t bits) {
  const HeaderEntry entries[] = {
      {kSubfileType, kShort, 1},     {kImageWidth, kShort, width},   {kImageLength, kShort, height},
      {kBitsPerSample, kShort, bits}, {kPhotometric, kShort, 1},     {kStripOffsets, kLong, kHeaderBytes},
  };
  header[0] = header[1] = 'I';
  WriteLe16(header + 2, 42);
  WriteLe32(header + 4, 8);
  WriteLe16(header + 8, std::size(entries));
  uint8_t* place = header + 10;
  for (const HeaderEntry& entry : entries) {
    WriteLe16(place, entry.tag);
    WriteLe16(place + 2, entry.type);
    WriteLe32(place + 4, 1);
    WriteLe32(place + 8, entry.value);
    place += kEntryBytes;
  }
  WriteLe32(place, 0);  // no further directory
}

namespace {

// `height` rows of `rowBytes` bytes, `stride` apart from `first`; the dial advances per row.
bool WriteRows(FILE* file, uint8_t* first, int stride, int rowBytes, int height) {
  ProgressDial(0, height);
  for (int row = 0; row < height; ++row) {
    if (!WriteAll(file, first + row * stride, static_cast<std::size_t>(rowBytes))) {
      ProgressDial(height, height);
      return false;
    }
    ProgressDial(row + 1, height);
  }
  return true;
}

// What is written of the WorkWindow: whole bytes of a 1-bit row, and the same rounding for grey.
struct Extent {
  int width, height;
  bool binary;
  bool wholeFrame;  // a grey 512 × 512 image, moved in 16 pieces
};

Extent WrittenExtent() {
  const Rect& w = WorkWindow;
  Extent e{std::max(0, w.right - w.left + 1) & ~7, std::max(0, w.bottom - w.top + 1) & ~7,
           BinaryPlane != nullptr, false};
  e.wholeFrame = !e.binary && e.width == kMaxSide && e.height == kMaxSide;
  return e;
}

// The 16 pieces go from the frame to the file descriptor in one system call each, past the
// stream's buffer. They are cut at every 16384 bytes of the file rather than of the frame, so
// that no page of the file is written by two calls: the first piece carries the header, the
// last the 86 bytes left over.
bool WriteWholeFrame(FILE* file, uint8_t (&header)[kHeaderBytes]) {
  return MoveFrameInPieces([&](int i) {
    const std::size_t begin = i == 0 ? 0 : i * kFramePieceBytes - kHeaderBytes;
    const std::size_t end =
        i == kFramePieces - 1 ? kFrameBytes : (i + 1) * kFramePieceBytes - kHeaderBytes;
    const std::span<const uint8_t> parts[] = {header, {ImageFrame + begin, end - begin}};
    return WriteGathered(file, std::span(parts).subspan(i == 0 ? 0 : 1));
  });
}

bool WriteImage(FILE* file, const Extent& e) {
  const Rect& w = WorkWindow;
  uint8_t header[kHeaderBytes];
  FillHeader(header, static_cast<uint16_t>(e.width), static_cast<uint16_t>(e.height),
             e.binary ? 1 : 8);
  if (e.wholeFrame) return WriteWholeFrame(file, header);
  if (!WriteAll(file, header, sizeof header)) return false;
  if (e.width == 0 || e.height == 0) return true;
  if (e.binary)
    return WriteRows(file, BinaryPlane + w.top * kPlaneRowBytes + w.left / 8, kPlaneRowBytes,
                     e.width / 8, e.height);
  return WriteRows(file, ImageFrame + w.top * kFrameSize + w.left, kFrameSize, e.width, e.height);
}

}  // namespace

int16_t WriteTiff(const char* name) {
  const Extent extent = WrittenExtent();
  // The image goes to a new file that takes the old one's place only when it is whole and on
  // disk: a full disk keeps the old image, and a crash leaves either the old file or the new
  // one, never one cut short that might pass for whole.
  switch (ReplaceFile(name, [&extent](FILE* file) { return WriteImage(file, extent); })) {
    case ReplaceResult::kReplaced: return 0;
    case ReplaceResult::kCannotCreate: return kCannotCreate;
    default: return kShortWrite;
  }
}

}  // namespace zu
