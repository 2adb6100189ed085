// The choice dialog and the input field: geometry, keys and clicks, editing, the picture put back.
#include "ui/dialogs.h"
#include "ui/editline.h"

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/farheap.h"
#include "platform/mouse.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/keys.h"
#include "services/layout.h"
#include "toolkit_fixtures.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;

// Key names as the script knows them; anything else is typed as text.
void Queue(const std::vector<std::string>& keys) {
  // Only these words become keys: "F1" in such a list would be typed as two characters, so tests
  // that need it call QueueKey themselves.
  static const char* const named[] = {"Enter", "Esc", "Backspace", "Up", "Down", "Left",
                                      "Right", "Home", "End", "Ins", "Del", "PgUp", "PgDn"};
  for (const auto& k : keys) {
    bool isName = false;
    for (const char* n : named) isName = isName || k == n;
    if (isName)
      QueueKey(k);
    else
      QueueText(k);
  }
}

void WithMouse() {
  SetMousePresent(true);
  ResetMouse();
}

// Enter is the only input, so the result is the answer that was highlighted at the start, index 1.
TEST_F(ScreenTest, ChoiceDialogGeometryWithTheSecondAnswerFirst) {
  FailFarAllocation(1);  // no copy: the dialog stays on the screen to be read
  QueueKey("Enter");
  EXPECT_EQ(AskChoice("Выходить, Вы уверены?"_cp, {"Да"_cp, "Нет"_cp}, 1), 1);
  ExpectPixels({
      {181, 239, 0}, {180, 240, 0}, {181, 240, LightColor}, {300, 293, ShadowColor},
      {300, 245, ShadowColor}, {300, 264, LightColor},         // the well of the question
      {187, 267, 0}, {298, 270, 0}, {186, 267, FaceColor},     // first answer box
      {301, 267, 0}, {413, 270, 0}, {299, 270, FaceColor},     // second answer box
  });
  // The dialog is given CP866 text, while TextAt reads the glyphs back as UTF-8, so the expected
  // strings carry no _cp.
  EXPECT_EQ(TextAt(215, 251, 21, TextColor), "Выходить, Вы уверены?");
  EXPECT_EQ(TextAt(235, 274, 2, TextColor), "Да");
  EXPECT_EQ(TextAt(345, 274, 3, HighlightColor), "Нет");
}

// With the first answer highlighted, the four keys change nothing and Enter gives 0. Right moves
// to 1, and Esc gives -1 wherever the highlight is.
TEST_F(ScreenTest, ChoiceIgnoresTheKeysThatWouldLeaveARow) {
  struct Case {
    std::vector<std::string> keys;
    int16_t result;
  };
  const Case cases[] = {
      {{"Up", "Down", "Ins", "Del", "Enter"}, 0},
      {{"Right", "Enter"}, 1},
      {{"Right", "Esc"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front());
    Queue(c.keys);
    EXPECT_EQ(AskChoice("?", {"Да"_cp, "Нет"_cp}, 0), c.result);
  }
}

TEST_F(ScreenTest, ChoiceKeepsThePictureUnderItAndThePendingRedraw) {
  Pattern(0, 0, 639, 479);
  const auto before = CopyRect(0, 0, 639, 479);
  // A redraw is left pending on purpose, and the wait gives the dialog idle time in which it could
  // be carried out. The value must be 8 again afterwards, so that the caller still gets its
  // redraw.
  RedisplayPending = 8;
  QueueWait(50);
  QueueKey("Esc");
  EXPECT_EQ(AskChoice("?", {"A", "B"}, 0), -1);
  // The menu inside waited with nothing pending: the picture was not redrawn under the dialog.
  EXPECT_EQ(CopyRect(0, 0, 639, 479), before);
  EXPECT_EQ(RedisplayPending, 8);
}

// No motion is queued, so the left button takes the answer highlighted at the start, and the right
// one cancels as Esc does.
TEST_F(ScreenTest, ChoiceAnswersClicks) {
  WithMouse();
  QueueClick("left");
  EXPECT_EQ(AskChoice("?", {"A", "B"}, 1), 1);
  QueueClick("right");
  EXPECT_EQ(AskChoice("?", {"A", "B"}, 1), -1);
}

// Each case edits "128" with the cursor after the 8, in insert mode. Home, Right, Ins, 5 puts the
// cursor on the 2 and overwrites it, giving "158"; a second Ins returns to inserting, hence
// "5128". Backspace already counts as editing, so the 4 after it is appended to "12" and does not
// replace the text.
TEST_F(ScreenTest, ThresholdFieldEditing) {
  struct Case {
    std::vector<std::string> keys;
    const char* text;
  };
  const Case cases[] = {
      {{"9"}, "9"},                          // the first character replaces the text
      {{"Left", "9"}, "1298"},               // once moved, characters are inserted
      {{"Home", "End", "Ins", "7"}, "1287"},  // overwrite at the end appends
      {{"End", "7"}, "7"},                   // End at the end is no move
      {{"Home", "Right", "Ins", "5"}, "158"},
      {{"Home", "Backspace", "Left"}, "128"},  // nothing before the start
      {{"Left", "Right", "Del"}, "128"},       // nothing under the cursor at the end
      {{"Left", "Backspace"}, "18"},
      {{"Home", "Del", "Del"}, "8"},
      {{"Backspace", "4"}, "124"},
      {{"Home", "Ins", "Ins", "5"}, "5128"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // InputText writes into this buffer, so every case needs a fresh one.
    char text[40] = "128";
    Queue(c.keys);
    QueueKey("Enter");
    EXPECT_EQ(InputText("Порог : "_cp, text), 0);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(ScreenTest, InputFieldSitsAfterThePromptAndThePictureComesBack) {
  Pattern(0, 0, 639, 479);
  const auto before = CopyRect(0, 0, 639, 479);
  char text[40] = "128";
  QueueKeys({"Left", "Esc"});
  EXPECT_EQ(InputText("Порог : "_cp, text), -1);
  EXPECT_STREQ(text, "128");
  EXPECT_EQ(CopyRect(0, 0, 639, 479), before);

  // With the copy refused, the field stays on the screen after Enter and can be read. The prompt
  // starts at 168 and takes 8 characters of 8 pixels, which puts the text at 232.
  FailFarAllocation(1);
  Queue({"Left", "9", "Enter"});
  EXPECT_EQ(InputText("Порог : "_cp, text), 0);
  EXPECT_EQ(TextAt(168, 254, 8, ShadowColor), "Порог : ");
  EXPECT_EQ(TextAt(232, 254, 4, TextColor), "1298");
  ExpectPixels({{160, 239, FaceColor}, {163, 242, LightColor}, {476, 275, LightColor},
                {164, 243, FaceColor}});
}

TEST_F(ScreenTest, CursorUnderlinesItsCellAndLightsTheCharacterOverIt) {
  // The field of "Порог : " starts at column 232 on row 254; cell i covers 232 + 8i … + 7.
  ScreenProbe probe({232, 253, 300, 262});
  // The probe is a local object installed by address, so the real backend has to be put back
  // before the test returns.
  SetBackend(&probe);
  const uint32_t start = VirtualMs();
  char text[40] = "128";
  QueueWait(30);
  QueueKey("Left");
  QueueWait(30);
  QueueKey("Enter");
  InputText("Порог : "_cp, text);
  SetBackend(&probe.inner);

  // Both moments lie well inside a wait: Left comes at 30 ms and Enter at 60, so 15 shows the
  // cursor at the end and 50 shows it after the move.
  const uint32_t atEnd = start + 15, afterLeft = start + 50;
  // At the end the cursor is in cell 3, columns 256 to 263. Eight light pixels there and eight in
  // the whole field mean that nothing else is underlined.
  EXPECT_EQ(probe.CountAt(atEnd, 256, 261, 263, 261, LightColor), 8);
  EXPECT_EQ(probe.CountAt(atEnd, 232, 253, 300, 262, LightColor), 8);
  EXPECT_EQ(probe.CountAt(atEnd, 232, 253, 300, 262, HighlightColor), 0);
  EXPECT_GT(probe.CountAt(atEnd, 232, 253, 255, 260, TextColor), 20);

  // Left brings the cursor to cell 2, columns 248 to 255. The 8 in it must be wholly in the
  // highlight colour, and the two cells before it must have none of that colour.
  EXPECT_EQ(probe.CountAt(afterLeft, 248, 261, 255, 261, LightColor), 8);
  EXPECT_EQ(probe.CountAt(afterLeft, 232, 253, 300, 262, LightColor), 8);
  EXPECT_GT(probe.CountAt(afterLeft, 248, 253, 255, 260, HighlightColor), 10);
  EXPECT_EQ(probe.CountAt(afterLeft, 232, 253, 247, 262, HighlightColor), 0);
  EXPECT_EQ(probe.CountAt(afterLeft, 248, 253, 255, 260, TextColor), 0);
}

// The prompt takes 8 of the 37, leaving 29: the 26 letters and "012". The other 7 typed characters
// are dropped, and Enter still confirms.
TEST_F(ScreenTest, InputTextAcceptsUpToThirtySevenCharactersLessThePrompt) {
  char text[40] = "";
  Queue({"abcdefghijklmnopqrstuvwxyz0123456789", "Enter"});
  EXPECT_EQ(InputText("Порог : "_cp, text), 0);
  EXPECT_STREQ(text, "abcdefghijklmnopqrstuvwxyz012");
}

// Typing before each click shows the difference: the right button throws the edit away and leaves
// "128", the left one keeps the "5" that replaced it.
TEST_F(ScreenTest, ClicksConfirmAndCancelTheField) {
  WithMouse();
  char text[40] = "128";
  QueueText("5");
  QueueWait(20);
  QueueClick("right");
  EXPECT_EQ(InputText("?", text), -1);
  EXPECT_STREQ(text, "128");
  QueueText("5");
  QueueWait(20);
  QueueClick("left");
  EXPECT_EQ(InputText("?", text), 0);
  EXPECT_STREQ(text, "5");
}

// The limit of 5 is already reached, so the 9 is refused even in overwrite mode, where it would
// not lengthen the text. The cursor stays at 2, and Enter ends the edit with its code, 13.
TEST_F(ScreenTest, FullFieldIgnoresTypingInBothModes) {
  char text[8] = "12345";
  int16_t cursor = 2;
  Queue({"9", "Ins", "9", "Enter"});
  EXPECT_EQ(EditLine(100, 100, &cursor, text, 5), 13);
  EXPECT_STREQ(text, "12345");
  EXPECT_EQ(cursor, 2);
}

// The result tells the caller which key ended the edit. A cursor of -1 on entry lets the first
// character replace the text, so "5" takes the place of "128" and the cursor comes back as 1.
TEST_F(ScreenTest, UnhandledExtendedKeysEndTheEditWithTheTextCopiedBack) {
  struct Case {
    const char* key;
    int16_t result;
  };
  for (const Case& c : {Case{"Up", 72}, Case{"Down", 80}, Case{"PgUp", 73}, Case{"PgDn", 81}}) {
    SCOPED_TRACE(c.key);
    char text[8] = "128";
    int16_t cursor = -1;
    QueueText("5");
    QueueKey(c.key);
    EXPECT_EQ(EditLine(100, 100, &cursor, text, 7), c.result);
    EXPECT_STREQ(text, "5");
    EXPECT_EQ(cursor, 1);
  }
}

// A cursor of 0 or more starts plain editing at that place: at 1 the 9 goes in before the 2,
// giving "1928" and cursor 2. The second edit begins from these values, and Esc drops its Home and
// 7.
TEST_F(ScreenTest, CursorWordStartsTheCursorAndEscLeavesBothAlone) {
  char text[8] = "128";
  int16_t cursor = 1;
  Queue({"9", "Enter"});
  EXPECT_EQ(EditLine(100, 100, &cursor, text, 7), 13);
  EXPECT_STREQ(text, "1928");
  EXPECT_EQ(cursor, 2);

  Queue({"Home", "7", "Esc"});
  EXPECT_EQ(EditLine(100, 100, &cursor, text, 7), 27);
  EXPECT_STREQ(text, "1928");
  EXPECT_EQ(cursor, 2);
}

TEST_F(ScreenTest, FieldDrawsTheTextAndClearsTheCursorWhenDone) {
  // The plain fill holds neither of the colours counted below, so a pixel found in one of them
  // would be left over from the cursor, which starts on the 1.
  Fill(90, 90, 200, 120, FaceColor);
  char text[8] = "128";
  int16_t cursor = 0;
  QueueKey("Enter");
  EditLine(100, 100, &cursor, text, 7);
  EXPECT_EQ(TextAt(100, 100, 3, TextColor), "128");
  EXPECT_EQ(CountColor(90, 90, 200, 120, LightColor), 0);
  EXPECT_EQ(CountColor(90, 90, 200, 120, HighlightColor), 0);
}

// The first Esc closes only the help, since the edit still ends with 13. F1 does not count as
// editing either: the 7 typed afterwards replaces the whole "128".
TEST_F(ScreenTest, HelpKeyInAFieldShowsTheContextTopicAndEditingGoesOn) {
  WriteFile("zu.hlp", "#5\r\nFive\r\n#6\r\nSix\r\n");
  LoadHelpIndex("zu.hlp");
  HelpContext = 5;
  FailFarAllocation(2);  // the help panel stays on the screen
  char text[8] = "128";
  int16_t cursor = -1;
  QueueKey("F1");
  QueueWait(50);
  QueueKey("Esc");  // closes the help
  QueueWait(50);
  Queue({"7", "Enter"});
  EXPECT_EQ(EditLine(20, 400, &cursor, text, 7), 13);
  EXPECT_STREQ(text, "7");
  EXPECT_EQ(TextAt(303, 235, 4, LightColor), "Five");
}

}  // namespace
}  // namespace zu
