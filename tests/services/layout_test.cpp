// The layout rectangles, derived from the screen's bottom row and the font's height.
#include "services/layout.h"

#include "zu_test.h"

namespace zu {
namespace {

using test::ScreenTest;

// Compares each layout rectangle, edge by edge, with fixed screen coordinates held in one table,
// so a shifted edge is reported under its rectangle's name.
struct NamedRect {
  const char* name;
  const Rect& rect;
  // Right and bottom are the last pixels inside: ImageArea's 0 to 479 spans 480 pixels.
  Rect expected;
};

TEST_F(ScreenTest, LayoutFollowsBottomRowAndFontHeight) {
  // The numbers in the table hold for an 8 by 8 font; another height would move edges derived from
  // it.
  EXPECT_EQ(CharWidth, 8);
  EXPECT_EQ(CharHeight, 8);
  const NamedRect table[] = {
      {"MenuRect", MenuRect, {491, 239, 630, 467}},
      {"MenuPanel", MenuPanel, {482, 227, 639, 479}},
      {"ChoiceRect", ChoiceRect, {180, 239, 419, 294}},
      {"InputRect", InputRect, {160, 239, 479, 278}},
      {"MessageRect", MessageRect, {220, 239, 419, 278}},
      {"SelectorRect", SelectorRect, {160, 119, 479, 357}},
      {"InfoPanelRect", InfoPanelRect, {482, 42, 637, 225}},
      {"StatusPanel", StatusPanel, {480, 0, 639, 39}},
      {"ImageArea", ImageArea, {0, 0, 479, 479}},
  };
  for (const auto& row : table) {
    // All rows share the assertions below, so a failure needs the name to tell which row it came
    // from.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.rect.left, row.expected.left);
    EXPECT_EQ(row.rect.top, row.expected.top);
    EXPECT_EQ(row.rect.right, row.expected.right);
    EXPECT_EQ(row.rect.bottom, row.expected.bottom);
  }
}

}  // namespace
}  // namespace zu
