// Writes the seed corpus of the ReadTiff fuzzer into the directory given: one small file for
// each way the reader takes through a file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tiff_builder.h"

namespace {

using zu::test::GreyRows;
using zu::test::TiffBuilder;

// A grey image of `strips` strips, with or without byte counts, tables of 16 or 32 bits.
std::string Strips(int width, int height, int strips, bool byteCounts, int numberBytes) {
  TiffBuilder b;
  // The division drops a remainder: 10 rows in 3 strips store 3 each, while the height entry still
  // says 10.
  const int rows = height / strips;
  std::vector<uint32_t> offsets, counts;
  for (int s = 0; s < strips; ++s) {
    offsets.push_back(b.Append(GreyRows(width, rows, s * rows)));
    counts.push_back(static_cast<uint32_t>(width * rows));
  }
  // TIFF field types: 3 is a 16-bit number, 4 a 32-bit one, and must agree with the width
  // AppendTable writes.
  const uint16_t type = numberBytes == 2 ? 3 : 4;
  // Entries are added in ascending tag order, as TIFF requires, so the optional byte counts (279)
  // come after the strip offsets (273).
  b.AddShort(256, static_cast<uint32_t>(width));
  b.AddShort(257, static_cast<uint32_t>(height));
  b.AddShort(258, 8);
  b.AddShort(259, 1);
  b.AddShort(277, 1);
  b.Add(273, type, static_cast<uint32_t>(strips), b.AppendTable(offsets, numberBytes));
  if (byteCounts) b.Add(279, type, static_cast<uint32_t>(strips), b.AppendTable(counts, numberBytes));
  return b.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tiff_seeds DIRECTORY\n");
    return 2;
  }
  TiffBuilder inlineShorts;
  const uint32_t first = inlineShorts.Append(GreyRows(16, 4));
  const uint32_t second = inlineShorts.Append(GreyRows(16, 4, 4));
  inlineShorts.AddShort(256, 16);
  inlineShorts.AddShort(257, 8);
  // Two 16-bit values fit the entry's four-byte value field, so they stand there in place of a
  // table's offset: the first strip in the low half, the second in the high. Both offsets must
  // stay below 65536. The counts are packed alike, 16 × 4 = 64 bytes a strip.
  inlineShorts.Add(273, 3, 2, first | second << 16);
  inlineShorts.Add(279, 3, 2, 64 | 64 << 16);
  TiffBuilder bigEndian = zu::test::GreyTiff(8, 8);
  bigEndian.bigEndian = true;

  // Rows of one-bit pixels fill whole bytes: 13 pixels take 2, so 6 rows need 12 bytes, while 64
  // pixels take exactly 8, so 4 rows need 32.
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"grey-one-strip", zu::test::GreyTiff(24, 10).Finish()},
      {"grey-pixels-last", zu::test::GreyTiffPixelsLast(16, 16)},
      {"grey-strips", Strips(32, 12, 3, true, 4)},
      {"grey-strips-no-counts", Strips(20, 10, 3, false, 4)},
      {"grey-strips-short-tables", Strips(16, 12, 4, true, 2)},
      {"grey-strips-inline-shorts", inlineShorts.Finish()},
      {"bits-odd-width", zu::test::BitTiff(13, 6, std::string(12, '\xA5'))},
      {"bits-full-width", zu::test::BitTiff(64, 4, std::string(32, '\x3C'))},
      {"big-endian", bigEndian.Finish()},
  };
  for (const auto& [name, bytes] : seeds) {
    // The directory must exist already, as opening a stream does not create it; a name used twice
    // would overwrite the earlier seed.
    std::ofstream out(std::string(argv[1]) + "/" + name + ".tif", std::ios::binary);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "tiff_seeds: cannot write %s into %s\n", name.c_str(), argv[1]);
      return 1;
    }
  }
  return 0;
}
