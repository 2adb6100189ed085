// What the TIFF reader and writer share: the tags and field types of the subset (its numbers
// least significant byte first), and the transfers of pixel rows between a file and the frame
// or the binary plane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/byteorder.h"
#include "services/imageframe.h"
#include "ui/progressdial.h"

namespace zu::tiff {

enum Tag : uint16_t {
  kSubfileType = 255,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kStripByteCounts = 279,
};

enum FieldType : uint16_t { kShort = 3, kLong = 4 };

inline constexpr int kMaxSide = kFrameSize;  // a file holds at most a whole frame
inline constexpr int kHeaderBytes = 86;
inline constexpr int kEntryBytes = 12;
inline constexpr int kFramePieces = 16;
inline constexpr std::size_t kFramePieceBytes = kFrameBytes / kFramePieces;

// The fixed header of a written file: one strip of `width` × `height` pixels of `bits` right
// after it. Written by WriteTiff, and by the importer, whose files the reader must take alike.
void FillHeader(uint8_t (&header)[kHeaderBytes], uint16_t width, uint16_t height, uint16_t bits);

// One fread or fwrite that must move every byte.
[[nodiscard]] inline bool ReadAll(FILE* file, uint8_t* bytes, std::size_t count) {
  return std::fread(bytes, 1, count, file) == count;
}
[[nodiscard]] inline bool WriteAll(FILE* file, uint8_t* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, file) == count;
}

// The whole ImageFrame in 16 pieces, the dial advancing after each piece. `move` (piece
// number) moves one piece and says whether all of it went. Returns false at the first short
// transfer, with the dial closed.
template <typename Move>
bool MoveFrameInPieces(Move move) {
  ProgressDial(0, kFramePieces);
  for (int i = 0; i < kFramePieces; ++i) {
    if (!move(i)) {
      ProgressDial(kFramePieces, kFramePieces);
      return false;
    }
    ProgressDial(i + 1, kFramePieces);
  }
  return true;
}

}  // namespace zu::tiff
