// Numbers kept as bytes, both ways round: the top bits must survive (no sign spreading from a
// promoted byte) and each byte must land in its place.
#include "platform/byteorder.h"
#include "zu_test.h"

namespace zu::test {
namespace {

struct Case {
  uint8_t bytes[4];
  uint16_t le16, be16;
  uint32_t le32, be32;
};

constexpr Case kCases[] = {
    {{0x12, 0x34, 0x56, 0x78}, 0x3412, 0x1234, 0x78563412u, 0x12345678u},
    {{0xFE, 0xDC, 0xBA, 0x98}, 0xDCFE, 0xFEDC, 0x98BADCFEu, 0xFEDCBA98u},
    {{0x80, 0x00, 0x00, 0x80}, 0x0080, 0x8000, 0x80000080u, 0x80000080u},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu},
};

TEST(ByteOrder, ReadsEachOrderOfTheSameBytes) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ReadLe16(c.bytes), c.le16);
    EXPECT_EQ(ReadBe16(c.bytes), c.be16);
    EXPECT_EQ(ReadLe32(c.bytes), c.le32);
    EXPECT_EQ(ReadBe32(c.bytes), c.be32);
  }
}

TEST(ByteOrder, WritesTheBytesItReadsAndNothingBeyond) {
  for (const Case& c : kCases) {
    uint8_t le32[5] = {0, 0, 0, 0, 0x55}, le16[3] = {0, 0, 0x55}, be16[3] = {0, 0, 0x55};
    WriteLe32(le32, c.le32);
    WriteLe16(le16, c.le16);
    WriteBe16(be16, c.be16);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(le32[i], c.bytes[i]);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(le16[i], c.bytes[i]);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(be16[i], c.bytes[i]);
    EXPECT_EQ(le32[4], 0x55);
    EXPECT_EQ(le16[2], 0x55);
    EXPECT_EQ(be16[2], 0x55);
  }
}

// Usable where a header is laid out at compile time.
static_assert(ReadLe32(kCases[1].bytes) == 0x98BADCFEu);

}  // namespace
}  // namespace zu::test
