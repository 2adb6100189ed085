// Test TIFF files made byte by byte: any directory entries, any data blocks, either byte order,
// so that every branch of the reader can be given exactly the file it is about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zu::test {

struct TiffEntry {
  uint16_t tag, type;
  uint32_t count, value;
};

struct TiffBuilder {
  std::string bytes = std::string("II*\0\0\0\0\0", 8);  // header; directory offset patched
  std::vector<TiffEntry> entries;
  bool bigEndian = false;

  void Put(std::string& out, uint32_t v, int size) const {
    for (int i = 0; i < size; ++i) {
      const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
      out.push_back(static_cast<char>(v >> shift));
    }
  }
  // Appends data and returns its file offset.
  uint32_t Append(const std::string& data) {
    const auto at = static_cast<uint32_t>(bytes.size());
    bytes += data;
    return at;
  }
  // A table of numbers of 2 or 4 bytes each; returns its offset.
  uint32_t AppendTable(const std::vector<uint32_t>& numbers, int size) {
    std::string data;
    for (uint32_t n : numbers) Put(data, n, size);
    return Append(data);
  }
  void Add(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    entries.push_back({tag, type, count, value});
  }
  void AddShort(uint16_t tag, uint32_t value) { Add(tag, 3, 1, value); }
  // The directory goes last; its offset is written into the header.
  std::string Finish() const {
    std::string out = bytes;
    if (bigEndian) out[0] = out[1] = 'M';
    const auto at = static_cast<uint32_t>(out.size());
    std::string patch;
    Put(patch, 42, 2);
    Put(patch, at, 4);
    out.replace(2, 6, patch);
    Put(out, static_cast<uint32_t>(entries.size()), 2);
    for (const TiffEntry& e : entries) {
      Put(out, e.tag, 2);
      Put(out, e.type, 2);
      Put(out, e.count, 4);
      // A SHORT value sits in the first two bytes of the field.
      if (e.type == 3 && e.count == 1) {
        Put(out, e.value, 2);
        Put(out, 0, 2);
      } else {
        Put(out, e.value, 4);
      }
    }
    Put(out, 0, 4);
    return out;
  }
};

// A grey picture that differs from pixel to pixel and from row to row.
inline uint8_t TestGrey(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 13 + (x * y) / 5); }

// `height` rows of `width` test grey pixels.
inline std::string GreyRows(int width, int height, int firstRow = 0) {
  std::string rows;
  for (int y = firstRow; y < firstRow + height; ++y)
    for (int x = 0; x < width; ++x) rows.push_back(static_cast<char>(TestGrey(x, y)));
  return rows;
}

// A grey file of one strip holding `rows`: width, height, 8 bits, black is zero, the strip
// offset.
inline TiffBuilder GreyTiff(int width, int height, const std::string& rows) {
  TiffBuilder b;
  const uint32_t pixels = b.Append(rows);
  b.AddShort(256, static_cast<uint32_t>(width));
  b.AddShort(257, static_cast<uint32_t>(height));
  b.AddShort(258, 8);
  b.AddShort(262, 1);
  b.Add(273, 4, 1, pixels);
  return b;
}

// The same with the test grey pixels.
inline TiffBuilder GreyTiff(int width, int height) {
  return GreyTiff(width, height, GreyRows(width, height));
}

// A 1-bit file of one strip: `rows` holds its rows in whole bytes.
inline std::string BitTiff(int width, int height, const std::string& rows) {
  TiffBuilder b;
  const uint32_t at = b.Append(rows);
  b.AddShort(256, static_cast<uint32_t>(width));
  b.AddShort(257, static_cast<uint32_t>(height));
  b.AddShort(258, 1);
  b.Add(273, 4, 1, at);
  return b.Finish();
}

// A file of one strip whose pixels come after the directory, so that cutting the file cuts the
// pixels.
inline std::string TiffPixelsLast(int width, int height, int bits, const std::string& pixels) {
  TiffBuilder b;
  b.AddShort(256, static_cast<uint32_t>(width));
  b.AddShort(257, static_cast<uint32_t>(height));
  b.AddShort(258, static_cast<uint32_t>(bits));
  b.Add(273, 4, 1, 0);
  b.entries.back().value = static_cast<uint32_t>(b.Finish().size());
  return b.Finish() + pixels;
}

// The same for the test grey pixels.
inline std::string GreyTiffPixelsLast(int width, int height) {
  return TiffPixelsLast(width, height, 8, GreyRows(width, height));
}

}  // namespace zu::test
