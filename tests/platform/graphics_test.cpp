// Drawing calls: exact pixels, write modes, line styles, saving rectangles and clipping.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using Drawing = PlatformTest;
using Points = std::set<std::pair<int, int>>;

// Every pixel of the surface that is not 0.
Points Drawn() {
  // The scan goes down to the last off-screen row, so drawing below the 480 shown rows counts too.
  // A pixel painted with index 0 is absent from the set, which lets the tests erase with a bar in
  // colour 0.
  Points points;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (getpixel(x, y) != 0) points.insert({x, y});
  return points;
}

// Both corners are inclusive and must come in ascending order: Box(10, 20, 13, 22) holds 4 × 3 =
// 12 points, while a right or bottom below its opposite gives an empty set.
Points Box(int left, int top, int right, int bottom) {
  Points points;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) points.insert({x, y});
  return points;
}

// The limits describe the shown screen only; the surface that Drawn reads and the drawing calls
// clip to goes on to row 719.
TEST_F(Drawing, ScreenGeometry) {
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_TRUE(InGraphicsMode());
}

TEST_F(Drawing, BarFillsTheInclusiveRectangleInTheFillColour) {
  setfillstyle(SOLID_FILL, 9);
  bar(10, 20, 13, 22);
  EXPECT_EQ(Drawn(), Box(10, 20, 13, 22));
  EXPECT_EQ(Pixel(10, 20), 9);
  setfillstyle(EMPTY_FILL, 9);  // the empty pattern paints index 0 whatever the colour
  bar(11, 21, 12, 21);
  // Just (11, 21) and (12, 21) have gone back to 0, so the empty pattern overwrites what lies
  // below it instead of leaving it alone.
  EXPECT_EQ(CountColor(10, 20, 13, 22, 0), 2);
  setfillstyle(SOLID_FILL, 5);
  bar(30, 40, 28, 38);  // corners given the other way round
  EXPECT_EQ(CountColor(28, 38, 30, 40, 5), 9);
}

// All figures use colour 4 and stay apart except for the text near two corners, so one comparison
// at the end covers them together. Each figure crosses an edge or lies wholly outside, and just
// its part within columns 0 to 639 and rows 0 to 719 may remain.
TEST_F(Drawing, EveryCallClipsAtEachEdgeOfTheSurface) {
  setfillstyle(SOLID_FILL, 4);
  setcolor(4);
  bar(-5, -5, 1, 1);
  bar(638, 718, 700, 900);
  line(-10, 300, 5, 300);
  line(635, 600, 660, 600);
  line(320, -3, 320, 1);
  line(100, 717, 100, 800);
  rectangle(-1, 400, 2, 403);
  putpixel(-1, 0, 4);
  putpixel(640, 0, 4);
  putpixel(0, 720, 4);
  outtextxy(-4, -4, "M");
  outtextxy(636, 716, "M");
  Points expected = Box(0, 0, 1, 1);
  for (auto p : Box(638, 718, 639, 719)) expected.insert(p);
  for (auto p : Box(0, 300, 5, 300)) expected.insert(p);
  for (auto p : Box(635, 600, 639, 600)) expected.insert(p);
  for (auto p : Box(320, 0, 320, 1)) expected.insert(p);
  for (auto p : Box(100, 717, 100, 719)) expected.insert(p);
  // The rectangle's left side falls on column -1 and vanishes. Its top and bottom keep columns 0
  // to 2, and the right side adds rows 401 and 402 between them; clipping must not draw a new side
  // along column 0.
  for (auto p : Box(0, 400, 2, 400)) expected.insert(p);
  for (auto p : Box(0, 403, 2, 403)) expected.insert(p);
  for (auto p : Box(2, 401, 2, 402)) expected.insert(p);
  Points drawn = Drawn();
  // The glyph parts that stay on the surface are all that is left besides.
  for (auto p : expected) EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
  // The reverse check: nothing may be drawn outside the expected parts, apart from the two corner
  // squares of 4 × 4 pixels that the clipped letters can reach.
  for (auto p : drawn)
    EXPECT_TRUE(expected.count(p) || (p.first < 4 && p.second < 4) ||
                (p.first >= 636 && p.second >= 716))
        << p.first << "," << p.second;
  // Both positions were written with colour 4 above, yet reading outside the surface gives 0.
  EXPECT_EQ(getpixel(-1, 0), 0);
  EXPECT_EQ(getpixel(0, 720), 0);
}

TEST_F(Drawing, LinesIncludeBothEnds) {
  setcolor(2);
  line(5, 7, 9, 9);
  // The line rises 2 rows over 4 columns, so the true line passes exactly between two rows at
  // columns 6 (7.5) and 8 (8.5). Both ties go to the row nearer the start, 7 and 8.
  EXPECT_EQ(Drawn(), (Points{{5, 7}, {6, 7}, {7, 8}, {8, 8}, {9, 9}}));
  line(5, 7, 9, 9);  // the copy mode draws over, it does not toggle
  EXPECT_EQ(Drawn().size(), 5u);
  line(20, 30, 20, 26);
  EXPECT_EQ(CountColor(20, 26, 20, 30, 2), 5);
  // A line whose ends coincide still draws its one pixel.
  line(50, 50, 50, 50);
  EXPECT_EQ(Pixel(50, 50), 2);
}

TEST_F(Drawing, LinesInEveryDirectionKeepWithinHalfAPixelOfTheTrueLine) {
  const int x1 = 300, y1 = 300;
  // Ends in all eight octants, on both sides of each diagonal, the diagonals and short lines.
  const std::pair<int, int> offsets[] = {{37, 11},  {11, 37},   {-11, 37}, {-37, 11}, {-37, -11},
                                         {-11, -37}, {11, -37}, {37, -11}, {20, 20},  {-20, 20},
                                         {20, -20}, {-20, -20}, {5, -3},   {-3, 5}};
  for (auto [ox, oy] : offsets) {
    const int x2 = x1 + ox, y2 = y1 + oy;
    // An exact diagonal counts as y-major; either axis would serve there, as both offsets have the
    // same length.
    const bool xMajor = std::abs(ox) > std::abs(oy);
    const int major = std::max(std::abs(ox), std::abs(oy));
    // The distance from the starting end, counted along the major axis, so it grows from 0
    // whichever way the line runs.
    auto along = [&](std::pair<int, int> p) { return std::abs(xMajor ? p.first - x1 : p.second - y1); };
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 719);
    setcolor(3);
    // Needed on each pass, because the pass before left the dotted style set.
    setlinestyle(SOLID_LINE, 0, 1);
    line(x1, y1, x2, y2);
    const Points solid = Drawn();
    std::set<int> places;
    for (auto p : solid) {
      // The deviation is measured along the minor axis. For the offset (37, 11), column 310 has
      // its true height at 300 + 10 · 11 / 37 ≈ 302.97, so row 303 is off by about 0.03. The
      // conversion to double keeps the division from truncating, and no offset is 0, so the
      // divisor never is.
      const double across = xMajor ? std::fabs(y1 + double(p.first - x1) * oy / ox - p.second)
                                   : std::fabs(x1 + double(p.second - y1) * ox / oy - p.first);
      EXPECT_LE(across, 0.5) << "to " << x2 << "," << y2 << ": " << p.first << "," << p.second;
      EXPECT_LE(along(p), major) << "to " << x2 << "," << y2;
      places.insert(along(p));
    }
    // One pixel at each place along the major axis, both ends among them.
    EXPECT_EQ(solid.size(), static_cast<size_t>(major + 1)) << "to " << x2 << "," << y2;
    // The set merges equal places, so matching sizes mean that no place along the major axis holds
    // two pixels.
    EXPECT_EQ(places.size(), solid.size()) << "to " << x2 << "," << y2;
    EXPECT_TRUE(solid.count({x1, y1}) && solid.count({x2, y2})) << "to " << x2 << "," << y2;
    // The dotted line walks the same pixels and keeps two places of every four.
    bar(0, 0, 639, 719);
    setlinestyle(DOTTED_LINE, 0, 1);
    line(x1, y1, x2, y2);
    Points dotted;
    // The pattern counts from the first end given, not from the left or top one. For the offset
    // (5, -3) the places 0, 1, 4 and 5 stay, and 2 and 3 are gaps.
    for (auto p : solid)
      if (along(p) % 4 < 2) dotted.insert(p);
    EXPECT_EQ(Drawn(), dotted) << "to " << x2 << "," << y2;
  }
}

TEST_F(Drawing, RectangleIsItsOutlineOnly) {
  setcolor(6);
  rectangle(10, 10, 14, 13);
  Points expected = Box(10, 10, 14, 13);
  // Of the 5 × 4 = 20 points, the 3 × 2 inside are taken out, which leaves an outline of 14.
  for (auto p : Box(11, 11, 13, 12)) expected.erase(p);
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(Drawing, ExclusiveOrDrawnTwiceRestoresTheScreen) {
  // Stripes four pixels wide in colours 64 to 127 give the figures a varied background, so a
  // restored pixel must get back its own value. The stripe at column x has the colour 64 + x / 4.
  for (int x = 0; x < 64; ++x) {
    setfillstyle(SOLID_FILL, 64 + x);
    bar(x * 4, 0, x * 4 + 3, 100);
  }
  std::vector<uint8_t> before = CopyRect(0, 0, 639, 479);
  setwritemode(XOR_PUT);
  setcolor(128);
  rectangle(3, 5, 200, 90);
  line(0, 0, 255, 100);
  moveto(10, 90);
  lineto(250, 2);
  // A grey pixel under the figure turns yellow (index | 128), corners included.
  EXPECT_EQ(Pixel(3, 5), (64 + 0) ^ 128);
  // A corner belongs to two sides but must be drawn once: a second exclusive-or would turn 114 ^
  // 128 = 242 back into 114. The points checked here also lie off the two slanting lines, which
  // would cancel the change in the same way.
  EXPECT_EQ(Pixel(200, 90), (64 + 50) ^ 128);
  EXPECT_EQ(Pixel(100, 5), (64 + 25) ^ 128);
  EXPECT_NE(CopyRect(0, 0, 639, 479), before);
  rectangle(3, 5, 200, 90);
  line(0, 0, 255, 100);
  // The first lineto left the current position at (250, 2), so it has to go back to the start for
  // the same line to be drawn again.
  moveto(10, 90);
  lineto(250, 2);
  EXPECT_EQ(CopyRect(0, 0, 639, 479), before);
  // Bars and text are drawn in the copy mode whatever the write mode.
  setfillstyle(SOLID_FILL, 3);
  // In the exclusive-or mode the second bar would give 3 ^ 3 = 0 and wipe out the first.
  bar(300, 300, 301, 301);
  bar(300, 300, 301, 301);
  EXPECT_EQ(CountColor(300, 300, 301, 301, 3), 4);
}

TEST_F(Drawing, DottedLinesDrawTwoPixelsOfEveryFour) {
  setcolor(9);
  setlinestyle(DOTTED_LINE, 0, 1);
  line(0, 0, 15, 0);
  line(100, 10, 100, 17);
  // The pattern starts afresh at each line's first end, whatever its coordinates: row 10 is drawn
  // although 10 % 4 is 2. The last pixel of a dotted line may fall in a gap, as columns 14 and 15
  // do here.
  EXPECT_EQ(Drawn(), (Points{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}, {12, 0}, {13, 0},
                             {100, 10}, {100, 11}, {100, 14}, {100, 15}}));
  setlinestyle(SOLID_LINE, 0, 1);
  line(0, 5, 15, 5);
  EXPECT_EQ(CountColor(0, 5, 15, 5, 9), 16);
}

TEST_F(Drawing, LinetoDrawsFromTheCurrentPositionAndMovesIt) {
  setcolor(1);
  moveto(10, 10);
  lineto(12, 10);
  lineto(12, 12);
  EXPECT_EQ(getx(), 12);
  EXPECT_EQ(gety(), 12);
  EXPECT_EQ(Drawn(), (Points{{10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}));
  line(0, 0, 3, 3);  // line leaves the current position alone
  EXPECT_EQ(getx(), 12);
}

TEST_F(Drawing, GetimagePutimageRoundTripThroughTheOffscreenRows) {
  // Neighbouring pixels get different values, so an image shifted or with rows and columns
  // exchanged would not match.
  for (int y = 100; y < 110; ++y)
    for (int x = 200; x < 230; ++x) putpixel(x, y, (x * 7 + y) & 255);
  std::vector<uint8_t> saved = CopyRect(200, 100, 229, 109);
  unsigned size = imagesize(200, 100, 229, 109);
  // Four bytes of size words, then one byte for each of the 300 pixels.
  EXPECT_EQ(size, 4u + 30 * 10);
  std::vector<uint8_t> buffer(size);
  getimage(200, 100, 229, 109, buffer.data());
  EXPECT_EQ(buffer[0] | buffer[1] << 8, 29);  // width − 1
  EXPECT_EQ(buffer[2] | buffer[3] << 8, 9);   // height − 1
  putimage(0, 600, buffer.data(), COPY_PUT);
  ClearScreenChanged();
  EXPECT_EQ(CopyRect(0, 600, 29, 609), saved);
  EXPECT_FALSE(ScreenChanged());  // the off-screen rows are not part of what is shown

  setfillstyle(SOLID_FILL, 0);
  bar(200, 100, 229, 109);
  // A second buffer makes the restored pixels come from rows 600 to 609 and not from the first
  // getimage.
  std::vector<uint8_t> parked(size);
  getimage(0, 600, 29, 609, parked.data());
  putimage(200, 100, parked.data(), XOR_PUT);  // always a copy, whatever the operation
  EXPECT_EQ(CopyRect(200, 100, 229, 109), saved);
  EXPECT_TRUE(ScreenChanged());
}

TEST_F(Drawing, PutimageKeepsToTheSurface) {
  setfillstyle(SOLID_FILL, 7);
  bar(0, 0, 9, 9);
  std::vector<uint8_t> buffer(imagesize(0, 0, 9, 9));
  getimage(0, 0, 9, 9, buffer.data());
  setfillstyle(SOLID_FILL, 0);
  bar(0, 0, 9, 9);
  putimage(-3, -4, buffer.data(), COPY_PUT);
  putimage(635, 715, buffer.data(), COPY_PUT);
  // At (-3, -4) the first 3 columns and 4 rows of the 10 × 10 image are cut off, leaving 7 × 6. At
  // (635, 715) the surface has room for 5 × 5.
  Points expected = Box(0, 0, 6, 5);
  for (auto p : Box(635, 715, 639, 719)) expected.insert(p);
  EXPECT_EQ(Drawn(), expected);
  // Reading beyond the surface gives 0.
  std::vector<uint8_t> edge(imagesize(638, 0, 641, 0));
  getimage(638, 0, 641, 0, edge.data());
  // The first 4 bytes are the size words. Of the pixels, two are undrawn ones at columns 638 and
  // 639, and two lie past the edge.
  EXPECT_EQ(std::vector<uint8_t>(edge.begin() + 4, edge.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(GraphicsMode, EnteringTheModeLoadsTheVgaDefaultPalette) {
  headless::Install();
  std::string reason;
  ASSERT_TRUE(EnterGraphicsMode(reason));
  struct Entry {
    int index, red, green, blue;
  } entries[] = {{0, 0, 0, 0},     {1, 0, 0, 42},     {4, 42, 0, 0},     {6, 42, 21, 0},
                 {7, 42, 42, 42},  {8, 21, 21, 21},   {14, 63, 63, 21},  {15, 63, 63, 63},
                 {16, 0, 0, 0},    {23, 24, 24, 24},  {31, 63, 63, 63},  {32, 0, 0, 63},
                 {40, 63, 0, 0},   {48, 0, 63, 0},    {56, 31, 31, 63},  {128, 14, 14, 28},
                 {160, 28, 20, 20}, {176, 0, 0, 16},  {247, 11, 12, 16}, {248, 0, 0, 0},
                 {255, 0, 0, 0}};
  const PaletteEntry* palette = CurrentPalette();
  for (const Entry& e : entries) {
    EXPECT_EQ(palette[e.index].red, e.red) << e.index;
    EXPECT_EQ(palette[e.index].green, e.green) << e.index;
    EXPECT_EQ(palette[e.index].blue, e.blue) << e.index;
  }
  // Index 300 & 255 is 44, and level 69 & 63 is 5. The pointer fetched before the call must show
  // the change, so it refers to the live palette.
  setrgbpalette(300, 64 + 5, 1, 2);  // index and levels keep to their bits
  EXPECT_EQ(palette[44].red, 5);
}

// A refusal is no exception: it comes back as false with the backend's own text in the caller's
// string, and the mode stays off.
TEST(GraphicsMode, ABackendWithoutTheModeGivesItsReason) {
  RefusingBackend backend;
  SetBackend(&backend);
  std::string reason;
  EXPECT_FALSE(EnterGraphicsMode(reason));
  EXPECT_EQ(reason, "no display");
  EXPECT_FALSE(InGraphicsMode());
}

}  // namespace
}  // namespace zu::test
