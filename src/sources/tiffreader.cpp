// ReadTiff: little-endian, uncompressed, one sample of 8 or 1 bits, at most 512 × 512 pixels.
#include "sources/tiffreader.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "services/binaryplane.h"
#include "services/workwindow.h"
#include "sources/tiffformat.h"

namespace zu {

namespace {

using namespace tiff;

constexpr int kMaxStrips = 512;
constexpr int16_t kCannotOpen = -1, kFileTooShort = -2, kNoMemory = -3;

// The working tables: where each strip begins and how many image rows it holds.
int64_t StripOffset[kMaxStrips];
int32_t StripRows[kMaxStrips];

struct Field {
  uint16_t type;
  uint32_t count;
  uint32_t value;  // the value field as a 32-bit number
};

struct Directory {
  bool hasWidth = false, hasHeight = false, hasOffsets = false, hasByteCounts = false;
  uint16_t width = 0, height = 0;
  uint32_t bits = 8;
  Field offsets{}, byteCounts{};
};

// Takes one 12-byte entry; false when its value puts the file outside the subset.
bool TakeEntry(const uint8_t* entry, Directory& d) {
  const Field f{ReadLe16(entry + 2), ReadLe32(entry + 4), ReadLe32(entry + 8)};
  switch (ReadLe16(entry)) {
    case kImageWidth:
      d.width = static_cast<uint16_t>(f.value);
      d.hasWidth = true;
      break;
    case kImageLength:
      d.height = static_cast<uint16_t>(f.value);
      d.hasHeight = true;
      break;
    case kBitsPerSample:
      d.bits = f.value;
      return f.value == 1 || f.value == 8;
    case kCompression:
    case kSamplesPerPixel:
      return f.value == 1;
    case kStripOffsets:
      d.offsets = f;
      d.hasOffsets = true;
      break;
    case kStripByteCounts:
      // A value field of 0 holds no counts: the strips then share the rows evenly.
      d.byteCounts = f;
      d.hasByteCounts = f.value != 0;
      break;
    default:
      break;
  }
  return true;
}

// Everything the pixels are read by must be there and must fit the frame, the plane and the
// strip tables; a byte-count table must describe the same strips as the offset table.
bool InsideSubset(const Directory& d) {
  if (!d.hasWidth || !d.hasHeight || !d.hasOffsets) return false;
  if (d.width == 0 || d.height == 0 || d.width > kMaxSide || d.height > kMaxSide) return false;
  if (d.offsets.count == 0 || d.offsets.count > kMaxStrips) return false;
  return d.offsets.count == 1 || !d.hasByteCounts || d.byteCounts.count == d.offsets.count;
}

// Reads the first image file directory; false for anything outside the subset.
bool ReadDirectory(FILE* file, Directory& d) {
  uint8_t head[8];
  if (!ReadAll(file, head, sizeof head) || head[0] != 'I' || head[1] != 'I') return false;
  uint8_t count[2];
  if (std::fseek(file, ReadLe32(head + 4), SEEK_SET) != 0 || !ReadAll(file, count, sizeof count))
    return false;
  for (int i = 0; i < ReadLe16(count); ++i) {
    uint8_t entry[kEntryBytes];
    if (!ReadAll(file, entry, sizeof entry) || !TakeEntry(entry, d)) return false;
  }
  return InsideSubset(d);
}

// The field's `count` numbers, of 16 or 32 bits as its type says: inside the value field when
// they fit there, otherwise in the table the value field points to.
bool ReadNumbers(FILE* file, const Field& field, uint32_t count, int64_t* out) {
  const uint32_t size = field.type == kShort ? 2 : 4;
  if (count * size <= 4) {
    for (uint32_t i = 0; i < count; ++i)
      out[i] = size == 2 ? (field.value >> (16 * i)) & 0xFFFF : field.value;
    return true;
  }
  uint8_t table[kMaxStrips * 4];
  if (std::fseek(file, field.value, SEEK_SET) != 0 || !ReadAll(file, table, count * size))
    return false;
  for (uint32_t i = 0; i < count; ++i)
    out[i] = size == 2 ? ReadLe16(table + 2 * i) : ReadLe32(table + 4 * i);
  return true;
}

// Fills the strip tables and returns the number of strips, or 0 when a table is cut short.
// A single strip is taken row by row.
int PlanStrips(FILE* file, const Directory& d, int rowBytes) {
  const int strips = static_cast<int>(d.offsets.count);
  if (!ReadNumbers(file, d.offsets, d.offsets.count, StripOffset)) return 0;
  if (strips == 1) {
    const int64_t first = StripOffset[0];
    for (int i = 0; i < d.height; ++i) {
      StripOffset[i] = first + static_cast<int64_t>(i) * rowBytes;
      StripRows[i] = 1;
    }
    return d.height;
  }
  if (!d.hasByteCounts) {
    // Rows left over by the division are not read.
    std::fill_n(StripRows, strips, d.height / strips);
    return strips;
  }
  int64_t byteCounts[kMaxStrips];
  if (!ReadNumbers(file, d.byteCounts, d.byteCounts.count, byteCounts)) return 0;
  for (int i = 0; i < strips; ++i) StripRows[i] = static_cast<int32_t>(byteCounts[i] / rowBytes);
  return strips;
}

// Reads the strips into consecutive rows from row 0 on, never past `height` rows; the dial
// advances after each strip.
bool ReadStrips(FILE* file, int strips, uint8_t* rows, int stride, int rowBytes, int height) {
  ProgressDial(0, strips);
  int row = 0;
  for (int i = 0; i < strips; ++i) {
    const int32_t count = std::min(StripRows[i], static_cast<int32_t>(height - row));
    bool read = count <= 0 || std::fseek(file, static_cast<long>(StripOffset[i]), SEEK_SET) == 0;
    for (int32_t k = 0; read && k < count; ++k, ++row)
      read = ReadAll(file, rows + row * stride, static_cast<std::size_t>(rowBytes));
    if (!read) {
      ProgressDial(strips, strips);
      return false;
    }
    ProgressDial(i + 1, strips);
  }
  return true;
}

int16_t ReadPixels(FILE* file) {
  Directory d;
  if (!ReadDirectory(file, d)) return kOutsideSubset;
  WorkWindow = {0, 0, static_cast<int16_t>(d.width - 1), static_cast<int16_t>(d.height - 1)};
  const int16_t larger = static_cast<int16_t>(std::max(d.width, d.height));

  const bool binary = d.bits == 1;
  if (binary && !AllocBinaryPlane()) return kNoMemory;
  if (!binary && d.offsets.count == 1 && d.width == kMaxSide && d.height == kMaxSide) {
    int64_t offset = 0;
    ReadNumbers(file, d.offsets, 1, &offset);
    const bool read = MoveFrameInPieces([file, offset](int i) {
      return ReadAt(file, ImageFrame + i * kFramePieceBytes, kFramePieceBytes,
                    offset + static_cast<int64_t>(i * kFramePieceBytes));
    });
    return read ? larger : kFileTooShort;
  }
  // A 1-bit row is padded to a whole byte.
  const int rowBytes = binary ? (d.width + 7) / 8 : d.width;
  const int strips = PlanStrips(file, d, rowBytes);
  uint8_t* rows = binary ? BinaryPlane : ImageFrame;
  const int stride = binary ? kPlaneRowBytes : kFrameSize;
  if (strips == 0 || !ReadStrips(file, strips, rows, stride, rowBytes, d.height))
    return kFileTooShort;
  if (binary) UnpackBinaryImage(0);
  return larger;
}

}  // namespace

int16_t ReadTiffFrom(FILE* file) { return ReadPixels(file); }

int16_t ReadTiff(const char* path) {
  // The file selector's choice: a name that CP866 cannot show arrives with "?" for what it lacks.
  FILE* file = OpenExistingFile(path);
  if (file == nullptr) return kCannotOpen;
  const int16_t result = ReadTiffFrom(file);
  std::fclose(file);
  return result;
}

}  // namespace zu
