// Bevels and panels as drawn, and screen rectangles moved, saved and restored.
#include "services/furniture.h"

#include "platform/farheap.h"
#include "services/layout.h"
#include "toolkit_fixtures.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;

TEST_F(ScreenTest, RaisedBevelWithOutlineLeavesCornersAndLightsTopLeft) {
  Fill(0, 0, 60, 40, kBackground);
  // With the last argument 1, the given rectangle is an outline in colour 0 that skips its four
  // corner pixels. Two nested edges follow inside it, light (14) on the top and left, shadow (3)
  // on the bottom and right.
  Bevel(10, 10, 30, 20, LightColor, ShadowColor, 1);
  ExpectPixels({
      {10, 10, kBackground}, {30, 10, kBackground}, {10, 20, kBackground}, {30, 20, kBackground},
      {11, 10, 0}, {29, 10, 0}, {11, 20, 0}, {10, 11, 0}, {10, 19, 0}, {30, 11, 0}, {30, 19, 0},
      // outer edge on (11,11)-(29,19)
      {29, 11, 14}, {20, 11, 14}, {11, 15, 14}, {11, 19, 3}, {20, 19, 3}, {29, 19, 3},
      {29, 12, 3},
      // inner edge on (12,12)-(28,18)
      {28, 12, 14}, {20, 12, 14}, {12, 17, 14}, {12, 18, 3}, {20, 18, 3}, {28, 13, 3},
      {20, 15, kBackground},
  });
}

TEST_F(ScreenTest, SunkenBevelWithoutOutlineSwapsTheEdges) {
  Fill(0, 0, 60, 40, kBackground);
  // Without the outline the edges start on the rectangle itself, so row 10 is already coloured.
  // Passing the shadow colour first is what makes the bevel look sunken.
  Bevel(10, 10, 30, 20, ShadowColor, LightColor, 0);
  ExpectPixels({{20, 10, 3}, {10, 15, 3}, {20, 20, 14}, {30, 15, 14}, {20, 11, 3},
                {20, 19, 14}, {20, 15, kBackground}, {9, 15, kBackground}});
}

TEST_F(ScreenTest, RaisedPanelHasFaceEdgeAndGroove) {
  Fill(0, 0, 200, 200, kBackground);
  // The groove lies 5 pixels in from the sides and 8 from the top and bottom: x 105 and 155, y 108
  // and 142. Its colours are the reverse of the raised edge.
  Panel(100, 100, 160, 150, 1);
  ExpectPixels({
      {130, 100, 14}, {100, 125, 14}, {130, 150, 3}, {160, 125, 3},  // raised edge
      {130, 102, 7}, {102, 125, 7},                                   // face from +2
      {130, 108, 3}, {105, 125, 3}, {130, 142, 14}, {155, 125, 14},  // sunken groove
      {130, 125, 7},
  });
}

TEST_F(ScreenTest, FlatPanelIsAnEtchedDoubleFrame) {
  Fill(0, 0, 200, 200, kBackground);
  // Two frames with lines two pixels thick, the light one on (100,100)-(138,128) and the shadow
  // one shifted by 2 to (102,102)-(140,130).
  Panel(100, 100, 140, 130, 0);
  ExpectPixels({
      {120, 100, 14}, {120, 101, 14}, {100, 115, 14}, {138, 115, 14}, {137, 115, 14},
      {120, 102, 3}, {120, 103, 3}, {120, 130, 3}, {140, 115, 3}, {139, 115, 3},
      {120, 104, 7}, {120, 126, 7}, {120, 127, 14}, {120, 128, 14}, {120, 129, 3},
  });
}

TEST_F(ScreenTest, MoveScreenRectWidensToWholePixelPairs) {
  Fill(0, 290, 60, 310, kBackground);
  Pattern(0, 10, 20, 12);
  // The left edge rounds down to even and the right up to odd, so columns 3 to 8 become 2 to 9.
  // Target 21 likewise becomes 20, and the eight columns end at 27.
  const auto source = CopyRect(2, 10, 9, 12);
  MoveScreenRect(3, 10, 8, 12, 21, 300);
  EXPECT_EQ(CopyRect(20, 300, 27, 302), source);
  EXPECT_EQ(Pixel(19, 300), kBackground);
  EXPECT_EQ(Pixel(28, 300), kBackground);
  EXPECT_EQ(Pixel(20, 303), kBackground);
}

TEST_F(ScreenTest, MoveScreenRectWithinOneAreaNeverReadsARowItOverwrote) {
  Pattern(0, 0, 63, 119);
  const auto original = CopyRect(0, 10, 63, 109);
  // Source and target share rows 20 to 109. Moving down has to copy the bottom row first, or rows
  // 10 to 19 would be repeated; moving up needs the opposite order.
  MoveScreenRect(0, 10, 63, 109, 0, 20);  // down by 10
  EXPECT_EQ(CopyRect(0, 20, 63, 119), original);
  MoveScreenRect(0, 20, 63, 119, 0, 5);   // up by 15
  EXPECT_EQ(CopyRect(0, 5, 63, 104), original);
}

TEST_F(ScreenTest, MoveScreenRectParksPixelsBelowTheVisibleScreen) {
  Pattern(286, 207, 351, 270);
  const auto original = CopyRect(286, 207, 351, 270);
  // Visible rows end at 479, so the 64 rows are parked on 480 to 543. Column 286 is even and 351
  // odd, so nothing is widened.
  MoveScreenRect(286, 207, 351, 270, 286, 480);
  Fill(286, 207, 351, 270, kBackground);
  MoveScreenRect(286, 480, 351, 543, 286, 207);
  EXPECT_EQ(CopyRect(286, 207, 351, 270), original);
}

TEST_F(ScreenTest, SavedScreenRectComesBackAndItsMemoryIsReturned) {
  Pattern(100, 100, 199, 149);
  const auto original = CopyRect(100, 100, 199, 149);
  const uint64_t before = FarHeapInUse();
  const Rect r{100, 100, 199, 149};
  void* copy = SaveScreenRect(r);
  ASSERT_NE(copy, nullptr);
  Fill(0, 0, 300, 300, kBackground);
  // Restoring also frees the copy, as the heap count below shows, so the pointer must not be used
  // again.
  RestoreScreenRect(r, copy);
  EXPECT_EQ(CopyRect(100, 100, 199, 149), original);
  EXPECT_EQ(Pixel(99, 100), kBackground);
  EXPECT_EQ(FarHeapInUse(), before);
}

TEST_F(ScreenTest, WithoutMemoryNothingIsSavedAndNothingRestored) {
  FailFarAllocation(1);
  const Rect r{100, 100, 199, 149};
  void* copy = SaveScreenRect(r);
  EXPECT_EQ(copy, nullptr);
  Fill(0, 0, 300, 300, kBackground);
  // A failed save hands back null, which the caller may pass on unchecked: the restore then draws
  // nothing and the background stays.
  RestoreScreenRect(r, copy);
  EXPECT_EQ(Pixel(150, 120), kBackground);
}

}  // namespace
}  // namespace zu
