// The TIFF writer and reader: windows and binary planes round trip, strips, cut and foreign files.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/farheap.h"
#include "services/binaryplane.h"
#include "services/imageframe.h"
#include "services/workwindow.h"
#include "sources/tiffreader.h"
#include "sources/tiffwriter.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::GreyRows;
using test::GreyTiff;
using test::TestGrey;
using test::TiffBuilder;

class TiffTest : public test::ScreenTest {};

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives every pixel the value that ExpectLoaded looks for at the same place, so a picture that
// arrives shifted or in the wrong order shows up.
void FillFrameWithTestGrey() {
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x) ImageFrame[y * kFrameSize + x] = TestGrey(x, y);
}

// A copy of all 512 x 512 pixels, taken before a call to prove afterwards that the frame came back
// or was left alone.
std::vector<uint8_t> FrameCopy() { return {ImageFrame, ImageFrame + kFrameBytes}; }

// Coordinates are not checked: both must be in 0 to 511.
uint8_t At(int x, int y) { return ImageFrame[y * kFrameSize + x]; }

// Frame rows [0, rows) hold the test picture in columns [0, width) and `old` elsewhere.
void ExpectLoaded(int width, int rows, uint8_t old) {
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x) {
      // Pixels outside the picture are compared too, so a row written too long or a row too many
      // is caught.
      const uint8_t want = x < width && y < rows ? TestGrey(x, y) : old;
      ASSERT_EQ(At(x, y), want) << "at " << x << "," << y;
    }
}

// Needs a plane from AllocBinaryPlane. The leftmost pixel is the top bit, so x = 10 sets 0x20 in
// byte 1 of the row. Bits are only ever added, so the plane must start out clear.
void SetPlaneBit(int x, int y) { BinaryPlane[y * 64 + x / 8] |= static_cast<uint8_t>(0x80 >> x % 8); }

TEST_F(TiffTest, FullWindowRoundTripUsesTheFixedHeaderAndReturns512) {
  FillFrameWithTestGrey();
  const std::vector<uint8_t> written = FrameCopy();
  WorkWindow = {0, 0, 511, 511};
  ASSERT_EQ(WriteTiff("full.tif"), 0);

  const std::string file = test::ReadFile("full.tif");
  ASSERT_EQ(file.size(), 86u + 262144u);
  // The expected header is built independently of the writer: 8 bytes of file header, a 2-byte
  // entry count, six entries of 12 bytes and 4 bytes for the next directory make 86. The pixels
  // follow at once, which is why the strip offset in field 273 is 86 as well.
  TiffBuilder header;
  header.AddShort(255, 1);
  header.AddShort(256, 512);
  header.AddShort(257, 512);
  header.AddShort(258, 8);
  header.AddShort(262, 1);
  header.Add(273, 4, 1, 86);
  EXPECT_EQ(file.substr(0, 86), header.Finish());
  EXPECT_EQ(std::memcmp(file.data() + 86, written.data(), kFrameBytes), 0);

  test::FillFrame(0);
  // A window unlike the picture's, so that the check below proves that the reader set it.
  WorkWindow = {10, 10, 20, 20};
  EXPECT_EQ(ReadTiff("full.tif"), 512);
  EXPECT_TRUE(FrameCopy() == written);
  EXPECT_TRUE(SameRect(WorkWindow, {0, 0, 511, 511}));
}

TEST_F(TiffTest, PartWindowIsWrittenInWholeEightsAndReadBackAtTheOrigin) {
  FillFrameWithTestGrey();
  WorkWindow = {5, 9, 104, 45};  // 100 × 37
  ASSERT_EQ(WriteTiff("part.tif"), 0);
  const std::string file = test::ReadFile("part.tif");
  // Both sides are rounded down to multiples of 8, 100 to 96 and 37 to 32. The 4 columns at the
  // right and the 5 rows at the bottom are left out.
  ASSERT_EQ(file.size(), 86u + 96u * 32u);
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 96; ++c)
      ASSERT_EQ(static_cast<uint8_t>(file[86 + r * 96 + c]), TestGrey(5 + c, 9 + r));

  // The reader places the picture at the top left corner, not at (5,9) where it came from;
  // everything else must keep this 200.
  test::FillFrame(200);
  EXPECT_EQ(ReadTiff("part.tif"), 96);
  EXPECT_TRUE(SameRect(WorkWindow, {0, 0, 95, 31}));
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x)
      ASSERT_EQ(At(x, y), x < 96 && y < 32 ? TestGrey(5 + x, 9 + y) : 200) << x << "," << y;
}

// A file that is written over keeps nothing of what it held, whether that was longer or shorter.
TEST_F(TiffTest, WritingOverAFileLeavesOnlyTheNewImage) {
  FillFrameWithTestGrey();
  const std::string full = std::string(86 + 262144, '\x5A');
  // Each window is written over a file shorter than the header alone (10 bytes) and over one 5000
  // bytes longer than the largest image. The second case fails if the old tail is not cut off.
  for (const Rect window : {Rect{0, 0, 511, 511}, Rect{5, 9, 104, 45}})
    for (const std::size_t old : {std::size_t{10}, full.size() + 5000}) {
      test::WriteFile("over.tif", full.substr(0, std::min(old, full.size())) +
                                      std::string(old > full.size() ? old - full.size() : 0, 'x'));
      WorkWindow = window;
      ASSERT_EQ(WriteTiff("over.tif"), 0);
      // The window is set again so that both files are made from the same area, whatever the first
      // write did to it.
      WorkWindow = window;
      ASSERT_EQ(WriteTiff("fresh.tif"), 0);
      EXPECT_EQ(test::ReadFile("over.tif"), test::ReadFile("fresh.tif")) << old << " bytes before";
    }
  // A device is written to as it is, never cut.
  EXPECT_EQ(WriteTiff("/dev/null"), 0);
}

TEST_F(TiffTest, WindowBelowEightPixelsGivesAnEmptyImage) {
  // The windows are 7 x 98, 98 x 7 and 1 x 1. A side of less than 8 rounds down to 0, so the file
  // is a header without pixels, and writing it still counts as success.
  for (const Rect window : {Rect{3, 3, 9, 100}, Rect{3, 3, 100, 9}, Rect{0, 0, 0, 0}}) {
    WorkWindow = window;
    ASSERT_EQ(WriteTiff("thin.tif"), 0);
    const std::string file = test::ReadFile("thin.tif");
    ASSERT_EQ(file.size(), 86u);
    // The width and height values, low byte first, in the second and third directory entries,
    // which begin at offsets 22 and 34; the value is 8 bytes into each.
    const int width = static_cast<uint8_t>(file[30]) | static_cast<uint8_t>(file[31]) << 8;
    const int height = static_cast<uint8_t>(file[42]) | static_cast<uint8_t>(file[43]) << 8;
    EXPECT_EQ(width * height, 0);
  }
}

TEST_F(TiffTest, BinaryPlaneIsWrittenAsOneBitFromTheByteAtTheWindowsLeftEdge) {
  ASSERT_TRUE(AllocBinaryPlane());
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
      if (TestGrey(x, y) & 1) SetPlaneBit(x, y);
  WorkWindow = {13, 20, 13 + 39, 20 + 15};  // 40 × 16: five bytes a row from column 8
  ASSERT_EQ(WriteTiff("bits.tif"), 0);
  const std::string file = test::ReadFile("bits.tif");
  ASSERT_EQ(file.size(), 86u + 5u * 16u);
  // The fourth entry begins at 10 + 3 x 12 = 46.
  EXPECT_EQ(file[46 + 8], 1);  // BitsPerSample
  // Column 13 lies in byte 1 of a plane row, and whole bytes are copied without shifting, so row r
  // of the file is bytes 1 to 5 of plane row 20 + r.
  for (int r = 0; r < 16; ++r)
    ASSERT_EQ(file.substr(86 + r * 5, 5),
              std::string(reinterpret_cast<const char*>(BinaryPlane) + (20 + r) * 64 + 1, 5));

  // Read back into a fresh frame: 0 and 128 from column 8 on, the window at the origin.
  test::FillFrame(77);
  EXPECT_EQ(ReadTiff("bits.tif"), 40);
  EXPECT_TRUE(SameRect(WorkWindow, {0, 0, 39, 15}));
  EXPECT_EQ(FrameBinarized, 1);
  // Because the rows began at the byte holding column 13, column 0 of the loaded picture is column
  // 8 of the original, not 13.
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 40; ++c)
      ASSERT_EQ(At(c, r), (TestGrey(8 + c, 20 + r) & 1) ? 128 : 0) << c << "," << r;
}

TEST_F(TiffTest, FullOneBitFileMakesEveryPixelZeroOr128) {
  std::string rows;
  // 37 is odd, so any 256 bytes in a row take all 256 values, and every pattern of eight pixels is
  // tried.
  for (int i = 0; i < 512 * 64; ++i) rows.push_back(static_cast<char>(i * 37));
  test::WriteFile("full1.tif", test::BitTiff(512, 512, rows));
  FillFrameWithTestGrey();
  ASSERT_EQ(ReadTiff("full1.tif"), 512);
  EXPECT_EQ(FrameBinarized, 1);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // The top bit of a byte is its leftmost pixel.
      const bool set = static_cast<uint8_t>(rows[y * 64 + x / 8]) & (0x80 >> x % 8);
      ASSERT_EQ(At(x, y), set ? 128 : 0);
    }
}

// A 1-bit row is stored in whole bytes: a width of 13 takes two bytes a row, and reading one
// would shift every later row.
TEST_F(TiffTest, OneBitRowsOfAnOddWidthArePaddedToWholeBytes) {
  std::string rows;
  for (int y = 0; y < 6; ++y) {
    rows.push_back(static_cast<char>(0x80 >> y));  // pixel y of row y
    // In the second byte 0x08 is bit 4 from the left, thus pixel 8 + 4 = 12, the last one of the
    // row. The three padding bits after it are zero.
    rows.push_back(static_cast<char>(y == 5 ? 0x08 : 0));  // row 5 also has pixel 12
  }
  test::WriteFile("odd.tif", test::BitTiff(13, 6, rows));
  FillFrameWithTestGrey();
  ASSERT_EQ(ReadTiff("odd.tif"), 13);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // The frame was filled with the test picture before, yet all 512 x 512 pixels are checked
      // for 0 or 128: the whole plane is unpacked into the frame, not just the 13 x 6 pixels read.
      const bool set = (y < 6 && x == y) || (y == 5 && x == 12);
      // A plane allocated for this file holds nothing outside it.
      ASSERT_EQ(At(x, y), set ? 128 : 0) << x << "," << y;
    }
}

TEST_F(TiffTest, OneBitFileInStripsFollowsTheTables) {
  TiffBuilder b;
  // The strip for the lower rows is stored first in the file. Only the offsets table, which lists
  // the strips top to bottom, puts the zero rows above the set ones.
  const uint32_t second = b.Append(std::string(8, '\xFF'));  // rows 4–7, two bytes each
  const uint32_t first = b.Append(std::string(8, '\0'));     // rows 0–3
  const uint32_t offsets = b.AppendTable({first, second}, 4);
  const uint32_t counts = b.AppendTable({8, 8}, 4);
  b.AddShort(256, 16);
  b.AddShort(257, 8);
  b.AddShort(258, 1);
  b.Add(273, 4, 2, offsets);
  b.Add(279, 4, 2, counts);
  test::WriteFile("strips1.tif", b.Finish());
  ASSERT_EQ(ReadTiff("strips1.tif"), 16);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(x, y), y < 4 ? 0 : 128) << x << "," << y;
}

TEST_F(TiffTest, GreyStripsWithByteCountsAreReadInTheirOrder) {
  TiffBuilder b;
  // Eight strips of 32 rows each, so strip s holds rows 32 s to 32 s + 31.
  std::vector<uint32_t> offsets(8);
  // Stored back to front, so that only the table gives the order.
  for (int s = 7; s >= 0; --s) offsets[s] = b.Append(GreyRows(256, 32, 32 * s));
  const uint32_t offsetTable = b.AppendTable(offsets, 4);
  // 256 pixels times 32 rows are 8192 bytes a strip.
  const uint32_t countTable = b.AppendTable(std::vector<uint32_t>(8, 8192), 4);
  b.AddShort(256, 256);
  b.AddShort(257, 256);
  b.Add(273, 4, 8, offsetTable);
  b.Add(279, 4, 8, countTable);
  test::WriteFile("strips.tif", b.Finish());
  test::FillFrame(9);
  ASSERT_EQ(ReadTiff("strips.tif"), 256);
  ExpectLoaded(256, 256, 9);
}

// A StripByteCounts field whose value is 0 gives no counts, as if it were absent.
TEST_F(TiffTest, StripsWithoutByteCountsShareTheRowsAndDropTheRest) {
  // Without counts, each strip is given height / strips rows: 100 / 3 = 33. Three strips cover
  // rows 0 to 98, and row 99 keeps the old value 9.
  for (const bool zeroCounts : {false, true}) {
    TiffBuilder b;
    std::vector<uint32_t> offsets;
    for (int s = 0; s < 3; ++s) offsets.push_back(b.Append(GreyRows(40, 33, 33 * s)));
    b.Append(GreyRows(40, 1, 99));  // row 99 is in the file but no strip reaches it
    const uint32_t offsetTable = b.AppendTable(offsets, 4);
    b.AddShort(256, 40);
    b.AddShort(257, 100);
    b.Add(273, 4, 3, offsetTable);
    // The field claims three counts but its value, where the offset of their table would stand, is
    // 0.
    if (zeroCounts) b.Add(279, 4, 3, 0);
    test::WriteFile("three.tif", b.Finish());
    test::FillFrame(9);
    // The result is the larger side of the picture, here the height of 100 and not the width of
    // 40. It counts the row that no strip reached, so it does not tell how many rows were loaded.
    ASSERT_EQ(ReadTiff("three.tif"), 100) << zeroCounts;
    ExpectLoaded(40, 99, 9);
  }
}

// The tables may hold 16-bit numbers: two of them stand in the value field itself, more in a
// table of their own.
TEST_F(TiffTest, StripTablesOfShortNumbersAreReadAsShorts) {
  for (const int strips : {2, 4}) {
    TiffBuilder b;
    std::vector<uint32_t> offsets;
    for (int s = 0; s < strips; ++s) offsets.push_back(b.Append(GreyRows(20, 3, 3 * s)));
    const int rows = 3 * strips;
    b.AddShort(256, 20);
    b.AddShort(257, static_cast<uint32_t>(rows));
    if (strips == 2) {
      // Two 16-bit numbers fill the 4-byte value field, the first in the low half, as a
      // little-endian file stores them. A reader that took the field for an offset would look for
      // the table in the wrong place.
      b.Add(273, 3, 2, offsets[0] | offsets[1] << 16);
      // 20 pixels times 3 rows are 60 bytes a strip.
      b.Add(279, 3, 2, 60 | 60 << 16);
    } else {
      // Four 16-bit numbers take 8 bytes, too many for the value field, so it holds the offset of
      // a table with 2-byte entries.
      b.Add(273, 3, 4, b.AppendTable(offsets, 2));
      b.Add(279, 3, 4, b.AppendTable(std::vector<uint32_t>(4, 60), 2));
    }
    test::WriteFile("short.tif", b.Finish());
    test::FillFrame(9);
    ASSERT_EQ(ReadTiff("short.tif"), 20) << strips << " strips";
    ExpectLoaded(20, rows, 9);
  }
}

// Strips that promise more rows than the image has: only the image's rows are read.
TEST_F(TiffTest, RowsBeyondTheImageHeightAreNotRead) {
  TiffBuilder b;
  const uint32_t first = b.Append(GreyRows(16, 8));
  const uint32_t second = b.Append(GreyRows(16, 600, 8));
  b.AddShort(256, 16);
  // The first strip gives rows 0 to 7, and of the 600 rows in the second only two are wanted. The
  // frame has 512 rows, so a reader that trusted the byte counts would write past its end.
  b.AddShort(257, 10);
  b.Add(273, 4, 2, b.AppendTable({first, second}, 4));
  b.Add(279, 4, 2, b.AppendTable({16 * 8, 16 * 600}, 4));
  test::WriteFile("long.tif", b.Finish());
  test::FillFrame(9);
  ASSERT_EQ(ReadTiff("long.tif"), 16);
  ExpectLoaded(16, 10, 9);
}

// One file the reader must refuse, with a name to print when it does not.
struct Rejected {
  const char* what;
  TiffBuilder file;
};

// The builder is taken by value, so the field goes into a copy and the caller's own stays as it
// was.
TiffBuilder With(TiffBuilder b, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  b.Add(tag, type, count, value);
  return b;
}

// A 16 x 16 grey file with one directory field taken out; its pixels stay in the file.
TiffBuilder Without(uint16_t tag) {
  TiffBuilder b = GreyTiff(16, 16);
  std::erase_if(b.entries, [tag](const test::TiffEntry& e) { return e.tag == tag; });
  return b;
}

std::vector<Rejected> RejectedFiles() {
  TiffBuilder bigEndian = GreyTiff(16, 16);
  bigEndian.bigEndian = true;
  TiffBuilder manyStrips = Without(273);
  // One strip more than the 512 rows of the frame could ever need.
  manyStrips.Add(273, 4, 513, manyStrips.AppendTable(std::vector<uint32_t>(513, 8), 4));
  TiffBuilder mismatched = Without(273);
  mismatched.Add(273, 4, 4, mismatched.AppendTable({8, 8, 8, 8}, 4));
  // 64 bytes are 4 rows of 16 pixels, so each count is right by itself. Only their number is
  // wrong, which leaves the fourth strip without a length.
  mismatched.Add(279, 4, 3, mismatched.AppendTable({64, 64, 64}, 4));
  return {
      {"big-endian", bigEndian},
      {"4 bits", With(GreyTiff(16, 16), 258, 3, 1, 4)},
      {"16 bits", With(GreyTiff(16, 16), 258, 3, 1, 16)},
      {"LZW", With(GreyTiff(16, 16), 259, 3, 1, 5)},
      {"RGB", With(GreyTiff(16, 16), 277, 3, 1, 3)},
      {"600 x 400", GreyTiff(600, 400)},
      {"width 0", GreyTiff(0, 16)},
      {"height 0", GreyTiff(16, 0)},
      {"no width", Without(256)},
      {"no height", Without(257)},
      {"no strip offsets", Without(273)},
      {"513 strips", manyStrips},
      {"3 byte counts for 4 strips", mismatched},
  };
}

TEST_F(TiffTest, FilesOutsideTheSubsetChangeNothing) {
  ASSERT_TRUE(AllocBinaryPlane());
  // A plane is made beforehand and filled with a pattern, so that even a refused file that touched
  // only the plane would be noticed.
  std::memset(BinaryPlane, 0x5A, 512 * 64);
  for (const Rejected& r : RejectedFiles()) {
    test::WriteFile("bad.tif", r.file.Finish());
    // The frame and the window are set again for each file, so a change made by one cannot pass
    // for the starting state of the next.
    FillFrameWithTestGrey();
    const std::vector<uint8_t> frame = FrameCopy();
    WorkWindow = {1, 2, 300, 400};
    EXPECT_EQ(ReadTiff("bad.tif"), -4) << r.what;
    EXPECT_TRUE(FrameCopy() == frame) << r.what;
    EXPECT_TRUE(SameRect(WorkWindow, {1, 2, 300, 400})) << r.what;
    for (int i = 0; i < 512 * 64; ++i) ASSERT_EQ(BinaryPlane[i], 0x5A) << r.what;
  }
}

TEST_F(TiffTest, CutDirectoriesAreOutsideTheSubset) {
  const std::string whole = GreyTiff(16, 16).Finish();
  // An empty file, one that ends inside the 8-byte file header, and one whose directory is cut. In
  // the last, the 20 bytes take the 4-byte link to the next directory, the whole last entry and
  // the value of the entry before it.
  for (const std::size_t keep : {0ul, 5ul, whole.size() - 20}) {
    test::WriteFile("cut.tif", whole.substr(0, keep));
    EXPECT_EQ(ReadTiff("cut.tif"), -4) << keep << " bytes";
  }
}

TEST_F(TiffTest, FileCutInTheMiddleOfThePixelsKeepsTheRowsBeforeTheBreak) {
  // The first size fills the frame, and the second leaves room at the right and below. Half the
  // pixels are cut from each, 131072 bytes or 256 rows and 2048 bytes or 32 rows.
  for (const int side : {512, 64}) {
    const std::string file = test::GreyTiffPixelsLast(side, side);
    test::WriteFile("half.tif", file.substr(0, file.size() - side * side / 2));
    test::FillFrame(9);
    EXPECT_EQ(ReadTiff("half.tif"), -2) << side;
    // The window is set to the full size given in the directory even though only half the rows
    // arrived. After a -2 it does not show how much of the frame is new.
    EXPECT_TRUE(SameRect(WorkWindow, {0, 0, static_cast<int16_t>(side - 1),
                                      static_cast<int16_t>(side - 1)}));
    ExpectLoaded(side, side / 2, 9);
  }
}

// A 1-bit file that stops early leaves its rows in the binary plane: the frame is not unpacked.
TEST_F(TiffTest, CutOneBitFileLeavesTheFrameAsItWas) {
  const std::string file = test::TiffPixelsLast(64, 64, 1, std::string(64 * 8, '\xFF'));
  // A row is 8 bytes, so the lower 32 of the 64 rows are missing.
  test::WriteFile("half1.tif", file.substr(0, file.size() - 32 * 8));
  FillFrameWithTestGrey();
  const std::vector<uint8_t> frame = FrameCopy();
  EXPECT_EQ(ReadTiff("half1.tif"), -2);
  EXPECT_TRUE(FrameCopy() == frame);
  // The flag is set only when the plane has been unpacked into the frame, which a broken read does
  // not reach.
  EXPECT_EQ(FrameBinarized, 0);
  EXPECT_TRUE(SameRect(WorkWindow, {0, 0, 63, 63}));
}

TEST_F(TiffTest, MissingFileCannotBeOpened) { EXPECT_EQ(ReadTiff("absent.tif"), -1); }

TEST_F(TiffTest, NoMemoryForTheBinaryPlaneSetsOnlyTheWindow) {
  test::WriteFile("bits.tif", test::BitTiff(16, 8, std::string(16, '\xFF')));
  FillFrameWithTestGrey();
  const std::vector<uint8_t> frame = FrameCopy();
  // Called directly, without the selector and its entry list, the reader makes the plane its first
  // allocation.
  FailFarAllocation(1);
  EXPECT_EQ(ReadTiff("bits.tif"), -3);
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_TRUE(FrameCopy() == frame);
  // The directory was accepted and the window set before the plane was asked for, so the window
  // changes although nothing was read.
  EXPECT_TRUE(SameRect(WorkWindow, {0, 0, 15, 7}));
}

TEST_F(TiffTest, WriterReportsWhatItCannotCreateOrWrite) {
  // -1 means that the file could not be created, and -2 below that it was opened but not written
  // in full.
  EXPECT_EQ(WriteTiff("no/such/dir/x.tif"), -1);
  // The device that is always full: the failure may show only when the file is closed.
  for (const Rect window : {Rect{0, 0, 511, 511}, Rect{0, 0, 15, 15}}) {
    // The 16 x 16 image is 342 bytes with its header, few enough to sit in a buffer until the
    // close. The writer must report that late failure as well.
    WorkWindow = window;
    EXPECT_EQ(WriteTiff("/dev/full"), -2);
  }
}

// A file size limit stops the whole frame part-way through its pieces.
TEST_F(TiffTest, WriteThatStopsAmongThePiecesIsShort) {
  // Ignored, the signal no longer ends the process, and the write past the limit returns an error
  // instead.
  std::signal(SIGXFSZ, SIG_IGN);
  // Room for the header and about 195 of the 512 rows, so the write gets well into the pixels
  // before it fails.
  const rlimit limit{100000, 100000};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  WorkWindow = {0, 0, 511, 511};
  EXPECT_EQ(WriteTiff("cut.tif"), -2);
  EXPECT_TRUE(test::FilesHere().empty());  // neither the file nor a part of it
}

// The dial is opened and closed around the pixels, leaving the screen as it was.
TEST_F(TiffTest, ProgressDialLeavesTheScreenAsItWas) {
  // Paints the whole 640 x 480 screen in one colour, so that a part of the dial left behind stands
  // out.
  setfillstyle(SOLID_FILL, 42);
  bar(0, 0, 639, 479);
  const std::vector<uint8_t> before = test::CopyRect(0, 0, 639, 479);
  FillFrameWithTestGrey();
  // The whole frame and a window of 96 x 96 after rounding, so both a full-size and a part-size
  // transfer are tried in each direction.
  for (const Rect window : {Rect{0, 0, 511, 511}, Rect{0, 0, 99, 99}}) {
    WorkWindow = window;
    ASSERT_EQ(WriteTiff("dial.tif"), 0);
    ASSERT_GT(ReadTiff("dial.tif"), 0);
    EXPECT_TRUE(test::CopyRect(0, 0, 639, 479) == before);
  }
}

// Every failure after the dial was opened closes it again.
TEST_F(TiffTest, FailedTransfersLeaveTheScreenAsItWas) {
  // The pixels stand last in these files, so the cuts below leave the directory readable. The
  // reader accepts each file and fails only once it is among the pixels.
  const std::string grey512 = test::GreyTiffPixelsLast(512, 512);
  const std::string grey64 = test::GreyTiffPixelsLast(64, 64);
  const std::string bits64 = test::TiffPixelsLast(64, 64, 1, std::string(64 * 8, '\x0F'));
  test::WriteFile("cut512.tif", grey512.substr(0, grey512.size() - 1000));
  test::WriteFile("cut64.tif", grey64.substr(0, grey64.size() - 1000));
  // 412 of the 512 pixel bytes remain, so the read breaks off in the middle of row 51.
  test::WriteFile("cut1.tif", bits64.substr(0, bits64.size() - 100));
  setfillstyle(SOLID_FILL, 42);
  bar(0, 0, 639, 479);
  const std::vector<uint8_t> before = test::CopyRect(0, 0, 639, 479);
  struct Case {
    const char* what;
    // A plain function pointer, which a lambda without captures converts to. The write cases
    // therefore set WorkWindow themselves, and the comma passes on the result of WriteTiff.
    int16_t (*transfer)();
  };
  for (const Case& c : {
           Case{"cut 512 x 512", [] { return ReadTiff("cut512.tif"); }},
           Case{"cut 64 x 64", [] { return ReadTiff("cut64.tif"); }},
           Case{"cut 1-bit", [] { return ReadTiff("cut1.tif"); }},
           Case{"whole frame to a full disk",
                [] { return WorkWindow = {0, 0, 511, 511}, WriteTiff("/dev/full"); }},
           Case{"rows to a full disk",
                [] { return WorkWindow = {0, 0, 99, 99}, WriteTiff("/dev/full"); }},
       }) {
    EXPECT_EQ(c.transfer(), -2) << c.what;
    // The same screen copy serves every case, so a dial left open by one transfer would also show
    // in those after it.
    EXPECT_TRUE(test::CopyRect(0, 0, 639, 479) == before) << c.what;
  }
}

}  // namespace
}  // namespace zu
