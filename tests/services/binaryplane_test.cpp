// Packing the frame into the BinaryPlane and unpacking it again.
#include "services/binaryplane.h"

#include "frame_fixture.h"
#include "platform/farheap.h"

namespace zu {
namespace {

using test::At;
using test::Frame;
using test::Paint;

using BinaryPlaneTest = test::FrameTest;

// Packing goes band by band: 512 / 32 = 16 calls, starting at rows 0, 32 and so on up to 480. The
// plane must be allocated first.
void PackFrame(uint8_t low, uint8_t high) {
  for (int16_t row = 0; row < 512; row += 32) PackBand(row, low, high);
}

// A row takes 512 / 8 = 64 bytes, and bit 7 is the leftmost pixel of its byte. Pixel (9, 1) is
// byte 64 + 1 = 65, shifted right by 6.
bool Bit(int x, int y) { return (BinaryPlane[64 * y + x / 8] >> (7 - x % 8)) & 1; }

TEST_F(BinaryPlaneTest, ThePlaneIsAlignedAndKeptUntilFreed) {
  const uint64_t heapBefore = FarHeapInUse();
  ASSERT_TRUE(AllocBinaryPlane());
  uint8_t* plane = BinaryPlane;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(plane) % 16, 0u);
  // A second call succeeds but must keep the same block; a new one would lose the first and upset
  // the heap count below.
  EXPECT_TRUE(AllocBinaryPlane());
  EXPECT_EQ(BinaryPlane, plane);
  FreeBinaryPlane();
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_EQ(FarHeapInUse(), heapBefore);
}

TEST_F(BinaryPlaneTest, NoMemoryLeavesNoPlane) {
  FailFarAllocation(1);
  EXPECT_FALSE(AllocBinaryPlane());
  EXPECT_EQ(BinaryPlane, nullptr);
}

TEST_F(BinaryPlaneTest, TheLeftmostPixelIsTheTopBit) {
  test::FillFrame(0);
  At(0, 0) = 255;
  At(9, 1) = 255;
  At(511, 511) = 255;
  ASSERT_TRUE(AllocBinaryPlane());
  PackFrame(128, 255);
  EXPECT_EQ(BinaryPlane[0], 0x80);
  EXPECT_EQ(BinaryPlane[64 + 1], 0x40);
  EXPECT_EQ(BinaryPlane[64 * 511 + 63], 0x01);
  EXPECT_EQ(BinaryPlane[1], 0x00);
}

TEST_F(BinaryPlaneTest, BitsAreSetInsideTheRangeForEveryThreshold) {
  // The value wraps at 256, so the 512 columns of a row hold each level twice, whatever y adds.
  Paint([](int x, int y) { return uint8_t(x + 3 * y); });
  ASSERT_TRUE(AllocBinaryPlane());
  // Both bounds are inclusive: {255, 255} still selects one level, and {10, 20} selects 11, or
  // 11264 pixels.
  struct Range { uint8_t low, high; } ranges[] = {{0, 255}, {127, 255}, {255, 255}, {10, 20}};
  for (const Range& r : ranges) {
    // The plane is reused between ranges, so each packing must also clear bits the previous range
    // had set.
    PackFrame(r.low, r.high);
    int wrong = 0, set = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        const bool inside = r.low <= At(x, y) && At(x, y) <= r.high;
        wrong += Bit(x, y) != inside;
        set += Bit(x, y);
      }
    EXPECT_EQ(wrong, 0) << int(r.low);
    EXPECT_EQ(set, (r.high - r.low + 1) * 1024) << int(r.low);  // each level 1024 times
  }
}

TEST_F(BinaryPlaneTest, UnpackingWritesZeroAnd128OverTheWholeFrame) {
  Paint([](int x, int y) { return uint8_t(x ^ y); });
  const auto original = Frame();
  ASSERT_TRUE(AllocBinaryPlane());
  PackFrame(100, 255);
  EXPECT_EQ(Frame(), original);  // packing leaves the frame alone

  EXPECT_EQ(UnpackBinaryImage(0), 0);
  EXPECT_EQ(FrameBinarized, 1);
  EXPECT_NE(BinaryPlane, nullptr);
  int wrong = 0;
  for (uint32_t i = 0; i < kFrameBytes; ++i) wrong += ImageFrame[i] != (original[i] >= 100 ? 128 : 0);
  EXPECT_EQ(wrong, 0);

  // Argument 0 kept the plane, so it can be unpacked again here; argument 1 frees it afterwards.
  EXPECT_EQ(UnpackBinaryImage(1), 0);
  EXPECT_EQ(BinaryPlane, nullptr);
}

TEST_F(BinaryPlaneTest, UnpackingWithoutAPlaneDoesNothing) {
  test::FillFrame(77);
  EXPECT_EQ(UnpackBinaryImage(1), 1);
  EXPECT_EQ(FrameBinarized, 0);
  EXPECT_EQ(At(5, 5), 77);
}

TEST_F(BinaryPlaneTest, BandsTouchOnlyTheirOwn32Rows) {
  test::FillFrame(200);
  ASSERT_TRUE(AllocBinaryPlane());
  PackFrame(0, 255);
  // Every bit is set by the range 0 to 255, so rows 64 to 95 must take the last argument, 2, and
  // their neighbours keep 200.
  UnpackBand(64, 1, 2);
  EXPECT_EQ(At(0, 63), 200);
  EXPECT_EQ(At(0, 64), 2);
  EXPECT_EQ(At(511, 95), 2);
  EXPECT_EQ(At(0, 96), 200);
}

}  // namespace
}  // namespace zu
