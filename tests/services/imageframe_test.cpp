// The image frame, GreyLut in its two forms, the palette and the scaled drawing.
#include <cstring>

#include "platform/farheap.h"
#include "platform/headless/headless_backend.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using ImageDisplay = ScreenTest;  // the picture goes into the layout's image area

// Each grey level drawn with the palette index of the same number, so that the screen shows
// the frame bytes themselves.
void UseIdentityLut() {
  for (int v = 0; v < 256; ++v) GreyLut[v] = static_cast<uint8_t>(v);
}

void FillFrameBy(uint8_t (*value)(int x, int y)) {
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x) ImageFrame[y * kFrameSize + x] = value(x, y);
}

TEST_F(ImageDisplay, TheWholeFrameDropsColumnsAndRowsByTruncation) {
  UseIdentityLut();
  // Low eight bits of the column, then bits 1 to 8: together they name the column exactly.
  FillFrameBy([](int x, int) { return static_cast<uint8_t>(x & 255); });
  ShowImage(0, 0, 511, 511);
  std::vector<uint8_t> low = CopyRect(0, 200, 479, 200);
  FillFrameBy([](int x, int) { return static_cast<uint8_t>(x >> 1); });
  ShowImage(0, 0, 511, 511);
  std::vector<uint8_t> high = CopyRect(0, 200, 479, 200);
  for (int k = 0; k < 480; ++k) {
    int column = (low[k] & 1) | high[k] << 1;
    ASSERT_EQ(column, k * 512 / 480) << "screen column " << k;
  }
  EXPECT_EQ((low[479] & 1) | high[479] << 1, 510);

  FillFrame(0);
  for (int y = 0; y < kFrameSize; ++y) ImageFrame[y * kFrameSize + 15] = ImageFrame[y * kFrameSize + 31] = 200;
  for (int x = 0; x < kFrameSize; ++x) ImageFrame[47 * kFrameSize + x] = 201;
  ShowImage(0, 0, 511, 511);
  EXPECT_EQ(CountColor(0, 0, 479, 479, 200), 0);  // frame columns 15 and 31 are never shown
  EXPECT_EQ(CountColor(0, 0, 479, 479, 201), 0);  // nor is row 47
  // The rows follow the same rule.
  FillFrameBy([](int, int y) { return static_cast<uint8_t>(y >> 1); });
  ShowImage(0, 0, 511, 511);
  for (int i = 0; i < 480; ++i) ASSERT_EQ(Pixel(100, i), (i * 512 / 480) >> 1) << "screen row " << i;
}

TEST_F(ImageDisplay, ASmallWindowRepeatsEachPixel48Times) {
  UseIdentityLut();
  FillFrameBy([](int x, int y) { return static_cast<uint8_t>((x % 10) + 10 * (y % 10)); });
  ShowImage(100, 200, 109, 209);
  for (int i = 0; i < 480; ++i)
    for (int k = 0; k < 480; ++k)
      ASSERT_EQ(Pixel(k, i), (k / 48) + 10 * (i / 48)) << k << "," << i;
}

TEST_F(ImageDisplay, TheDestinationIsWidenedToAnEvenWidth) {
  FillFrame(255);  // drawn with 64 + 63 = 127
  BlitScaled(0, 0, 511, 511, 3, 0, 476, 479);
  EXPECT_EQ(CountColor(2, 0, 477, 479, 127), 476 * 480);
  EXPECT_EQ(CountColor(0, 0, 1, 479, 127), 0);
  EXPECT_EQ(CountColor(478, 0, 639, 479, 127), 0);
}

TEST_F(ImageDisplay, SourcesOutsideTheFrameDrawNothing) {
  FillFrame(255);
  for (auto [x1, y1, x2, y2] : {std::array<int16_t, 4>{-1, 0, 511, 511}, {0, 0, 512, 511},
                                {0, 0, 511, 600}, {10, 10, 9, 20}})
    BlitScaled(x1, y1, x2, y2, 0, 0, 479, 479);
  BlitScaled(0, 0, 511, 511, 0, 0, 2000, 10);  // wider than the column table
  EXPECT_EQ(CountColor(0, 0, 639, 719, 0), 640 * 720);
}

TEST_F(ImageDisplay, GreyFormAndPalette) {
  for (int v = 0; v < 256; ++v) ASSERT_EQ(GreyLut[v], 64 + v / 4) << v;
  struct Entry {
    int index, red, green, blue;
  } entries[] = {{1, 0, 0, 63},    {3, 16, 22, 24},  {5, 4, 20, 8},    {7, 24, 36, 40},
                 {9, 0, 63, 0},    {11, 47, 41, 0},  {13, 63, 0, 0},   {14, 40, 58, 63},
                 {15, 63, 63, 0},  {64, 0, 0, 0},    {100, 36, 36, 36}, {127, 63, 63, 63},
                 {192, 63, 63, 0}, {255, 63, 63, 0},
                 // left as the adapter set them
                 {0, 0, 0, 0},     {4, 42, 0, 0},    {8, 21, 21, 21},  {128, 14, 14, 28}};
  const PaletteEntry* palette = CurrentPalette();
  for (const Entry& e : entries) {
    EXPECT_EQ(palette[e.index].red, e.red) << e.index;
    EXPECT_EQ(palette[e.index].green, e.green) << e.index;
    EXPECT_EQ(palette[e.index].blue, e.blue) << e.index;
  }
  // Every grey-ramp index exclusive-or 128 lands in the yellow block.
  for (int i = 64; i < 128; ++i) EXPECT_EQ(palette[i ^ 128].blue, 0) << i;
}

TEST_F(ImageDisplay, TheOverlayColoursTheMarksAndModeZeroBringsTheGreyBack) {
  FillFrameBy([](int x, int) { return static_cast<uint8_t>(x < 256 ? x : 255); });
  ShowImage(0, 0, 511, 511);
  std::vector<uint8_t> grey = CopyRect(0, 0, 479, 479);
  ASSERT_NE(BgrLvl, 0);  // objects are black by default
  SetLutMode(kOverlayForm);
  struct Case {
    int level, index;
  } black[] = {{255, 0}, {254, 1}, {253, 5}, {252, 9}, {251, 11}, {250, 13}, {249, 7}, {0, 7}};
  for (const Case& c : black) EXPECT_EQ(GreyLut[c.level], c.index) << c.level;
  ShowImage(0, 0, 511, 511);
  EXPECT_EQ(Pixel(479, 0), 0);                    // frame column 510: 255, black
  EXPECT_EQ(Pixel(250 * 480 / 512 + 1, 0), 13);   // a column showing 250: red
  EXPECT_EQ(CountColor(0, 0, 232, 479, 7), 233 * 480);  // columns below 249: panel colour
  SetLutMode(kGreyForm);
  ShowImage(0, 0, 511, 511);
  EXPECT_EQ(CopyRect(0, 0, 479, 479), grey);
}

TEST_F(ImageDisplay, WhiteObjectsSwapBlackAndPanelColour) {
  BgrLvl = 0;
  SetLutMode(kOverlayForm);
  EXPECT_EQ(GreyLut[255], 7);
  EXPECT_EQ(GreyLut[249], 0);
  EXPECT_EQ(GreyLut[0], 0);
  EXPECT_EQ(GreyLut[250], 13);
}

TEST_F(ImageDisplay, ModeOneTwiceKeepsTheFirstCopy) {
  GreyLut[10] = 4;  // a preview written into the table, as binarization does
  SetLutMode(kOverlayForm);
  SetLutMode(kOverlayForm);  // the overlay is in force: nothing is saved over the copy
  SetLutMode(kGreyForm);
  EXPECT_EQ(GreyLut[10], 4);
  EXPECT_EQ(GreyLut[11], 64 + 11 / 4);
  SetLutMode(kGreyForm);  // already grey: nothing changes
  EXPECT_EQ(GreyLut[10], 4);
}

TEST_F(ImageDisplay, ModeMinusOneSetsThePaletteAgainAndOtherModesDoNothing) {
  setrgbpalette(7, 1, 2, 3);
  uint8_t before[256];
  std::memcpy(before, GreyLut, sizeof before);
  SetLutMode(2);
  SetLutMode(-2);
  EXPECT_EQ(CurrentPalette()[7].red, 1);
  EXPECT_EQ(std::memcmp(before, GreyLut, sizeof before), 0);
  SetLutMode(kPaletteAgain);
  EXPECT_EQ(CurrentPalette()[7].red, 24);
  EXPECT_EQ(std::memcmp(before, GreyLut, sizeof before), 0);
}

TEST_F(ImageDisplay, ShowImageClearsThePendingRedrawAndTheLiveViewDoesNot) {
  RedisplayPending = 8;
  ShowImageLive(0, 0, 511, 511);
  EXPECT_EQ(RedisplayPending, 8);
  ShowImage(0, 0, 511, 511);
  EXPECT_EQ(RedisplayPending, 0);
}

TEST(ImageFrameSetUp, TheFirstLutCallBuildsTheGreyFormWhateverItsArgument) {
  headless::Install();
  std::string reason;
  ASSERT_TRUE(EnterGraphicsMode(reason));
  SetLutMode(kOverlayForm);
  EXPECT_EQ(GreyLut[255], 64 + 63);
  EXPECT_EQ(CurrentPalette()[7].green, 36);
  SetLutMode(kOverlayForm);  // the overlay comes with the second call
  EXPECT_EQ(GreyLut[255], 0);
}

TEST(ImageFrameSetUp, TheFrameIsAlignedInsideItsFarHeapBlock) {
  ASSERT_EQ(AllocImageFrame(), 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ImageFrame) % 1024, 0u);
  EXPECT_EQ(FarHeapInUse(), 263168u);
  ImageFrame[kFrameBytes - 1] = 1;  // the last byte lies inside the block
}

TEST(ImageFrameSetUp, NoMemoryForTheFrameReportsZero) {
  SetFarHeapBudget(263167);
  EXPECT_EQ(AllocImageFrame(), 0);
  EXPECT_EQ(ImageFrame, nullptr);
  SetFarHeapBudget(0);
  FailFarAllocation(1);
  EXPECT_EQ(AllocImageFrame(), 0);
}

}  // namespace
}  // namespace zu::test
