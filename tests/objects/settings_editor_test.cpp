// The settings editor on the limits table.
#include "objects/settings_editor.h"
#include "platform/farheap.h"
#include "services/help.h"
#include "services/layout.h"
#include "services/settings.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::QueueKey;
using test::QueueKeys;

// One character an event, as a user types: a text queued at once arrives as keys typed ahead.
void Type(const std::string& ascii) {
  for (char c : ascii) test::QueueText(std::string(1, c));
}

class SettingsEditorTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    HelpContext = 80;
  }
  // Rows of the 19 entries: one empty line of 12 pixels above the first.
  static int Row(int entry) { return 113 + 12 * (entry + 1); }
};

TEST_F(SettingsEditorTest, PanelIsCentredWithKeysRightAlignedBeforeTheValues) {
  // The editor waits in the first field when the queued input runs out; without a screen
  // copy to put back it has nothing to give back when the test leaves it there.
  FailFarAllocation(1);
  EXPECT_THROW(EditSettings(LimitTable), test::InputExhausted);
  EXPECT_EQ(test::Pixel(227, 113), LightColor);   // the etched frame's outer corners
  EXPECT_EQ(test::Pixel(411, 365), ShadowColor);
  EXPECT_EQ(test::TextAt(315 - 9 * 8, Row(0), 9, TextColor), "BorderMax");
  EXPECT_EQ(test::TextAt(315 - 7 * 8, Row(5), 7, TextColor), "AreaMin");
  EXPECT_EQ(test::TextAt(323, Row(1), 6, TextColor), "-1e+06");
  EXPECT_EQ(test::TextAt(323, Row(10), 3, TextColor), "180");
  EXPECT_EQ(test::TextAt(323, Row(18), 3, TextColor), "100");
  EXPECT_EQ(HelpContext, 80);
}

TEST_F(SettingsEditorTest, ConfirmedFieldsChangeTheirVariables) {
  QueueKey("Down");
  Type("-250");
  QueueKey("Down");  // confirms XcentrMin, moves to XcentrMax
  Type("12.5");
  QueueKey("PgUp");
  Type("0x10");     // the integer field reads "%i"
  QueueKey("Enter");
  EXPECT_EQ(EditSettings(LimitTable), 1);
  EXPECT_EQ(LimitMin[0], -250.0f);
  EXPECT_EQ(LimitMax[0], 12.5f);
  EXPECT_EQ(BorderMax, 16);
  EXPECT_EQ(HelpContext, 80);  // base + the entry left in, the first
}

TEST_F(SettingsEditorTest, TextThatIsNoNumberIsShownButLeavesTheValue) {
  QueueKey("Down");
  Type("abc");
  QueueKey("Up");
  FailFarAllocation(1);
  EXPECT_THROW(EditSettings(LimitTable), test::InputExhausted);
  EXPECT_EQ(test::TextAt(323, Row(1), 3, TextColor), "abc");
  EXPECT_EQ(LimitMin[0], -1000000.0f);

  // Neither does a text the C library reads as no finite 32-bit real.
  for (const char* text : {"abc", "nan", "inf", "1e39"}) {
    SCOPED_TRACE(text);
    QueueKey("Down");
    Type(text);
    QueueKey("Enter");
    EXPECT_EQ(EditSettings(LimitTable), 1);  // the text changed, so the file will be rewritten
    EXPECT_EQ(LimitMin[0], -1000000.0f);
  }
}

TEST_F(SettingsEditorTest, EscDropsOnlyTheFieldBeingEdited) {
  QueueKey("Down");
  Type("5");
  QueueKey("Down");
  Type("7");
  QueueKey("Esc");
  EXPECT_EQ(EditSettings(LimitTable), 1);
  EXPECT_EQ(LimitMin[0], 5.0f);
  EXPECT_EQ(LimitMax[0], 1000000.0f);
  EXPECT_EQ(HelpContext, 82);
}

TEST_F(SettingsEditorTest, MovesStopAtTheFirstAndLastEntries) {
  QueueKeys({"Up"});
  Type("3");
  QueueKeys({"Enter"});
  EXPECT_EQ(EditSettings(LimitTable), 1);
  EXPECT_EQ(BorderMax, 3);

  QueueKeys({"PgDn", "Down"});
  Type("9");
  QueueKeys({"Enter"});
  EXPECT_EQ(EditSettings(LimitTable), 1);
  EXPECT_EQ(LimitMax[8], 9.0f);
  EXPECT_EQ(HelpContext, 80 + 18);
}

TEST_F(SettingsEditorTest, NothingTypedReportsNoChangeAndRestoresTheScreen) {
  const auto before = test::CopyRect(227, 113, 411, 365);
  QueueKeys({"Down", "Down", "Enter"});
  EXPECT_EQ(EditSettings(LimitTable), 0);
  EXPECT_EQ(test::CopyRect(227, 113, 411, 365), before);
}

}  // namespace
}  // namespace zu
