// The script format of headless runs: what each line means and what is wrong with a bad one.
#include "platform/headless/script.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using headless::ParseScriptLine;
using headless::ScriptEvent;
using Kind = ScriptEvent::Kind;

std::vector<ScriptEvent> Parse(const std::string& line) {
  std::vector<ScriptEvent> events;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that returns one.
  EXPECT_TRUE(ParseScriptLine(line, events, error)) << line << ": " << error;
  return events;
}

TEST(Script, EachCommandGivesItsEvents) {
  auto key = Parse("key Ctrl+PgUp");
  ASSERT_EQ(key.size(), 1u);
  EXPECT_EQ(key[0].kind, Kind::Key);
  // An extended key is two bytes, zero and then its code. The length is given because the string
  // would otherwise end at the zero.
  EXPECT_EQ(key[0].bytes, std::string("\0\x84", 2));

  auto typed = Parse("type Да #1");  // typed text keeps its "#"
  // One event for each character, the space included: Д, а, space, # and 1 make five, each in its
  // CP866 byte.
  ASSERT_EQ(typed.size(), 5u);
  EXPECT_EQ(typed[0].bytes, "\x84");
  EXPECT_EQ(typed[4].bytes, "1");

  auto motion = Parse("  mouse -40 17   # drag");
  ASSERT_EQ(motion.size(), 1u);
  EXPECT_EQ(motion[0].kind, Kind::Motion);
  EXPECT_EQ(motion[0].dx, -40);
  EXPECT_EQ(motion[0].dy, 17);

  auto click = Parse("click both");
  // A click is a press and a release. Buttons are bits: the middle one is 4, and both is 3, the
  // sum of the bits 1 and 2.
  ASSERT_EQ(click.size(), 2u);
  EXPECT_EQ(click[0].kind, Kind::Press);
  EXPECT_EQ(click[1].kind, Kind::Release);
  EXPECT_EQ(click[0].buttons, 3);
  EXPECT_EQ(Parse("press middle")[0].buttons, 4);
  EXPECT_EQ(Parse("release right")[0].kind, Kind::Release);

  EXPECT_EQ(Parse("wait 1500")[0].ms, 1500u);
  // The file name is the rest of the line, inner spaces included, without the carriage return of a
  // DOS line end.
  EXPECT_EQ(Parse("shot out/menu one.png\r")[0].file, "out/menu one.png");
  EXPECT_TRUE(Parse("").empty());
  EXPECT_TRUE(Parse("   # a comment").empty());
}

TEST(Script, BadLinesSayWhatIsWrong) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"key", "key needs a key name"},
      {"key F11", "unknown key name \"F11\""},
      {"key Enter Esc", "unknown key name"},
      {"type", "type needs the text"},
      {"type ☺", "code page 866"},
      {"mouse 5", "mouse needs two whole numbers"},
      {"mouse 5 x", "mouse needs two whole numbers"},
      {"mouse 40000 0", "mouse needs two whole numbers"},
      {"click up", "click needs one of left, right, middle, both"},
      {"press", "press needs one of"},
      {"wait -5", "wait needs a whole number"},
      {"wait soon", "wait needs a whole number"},
      {"shot", "shot needs a file name"},
  };
  // The expected text is only a part of the message. 40000 is refused although it is whole, so a
  // motion has a limited range; "Enter Esc" is looked up as a single name and not as two keys.
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScriptLine(c.line, events, error)) << c.line;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " → " << error;
    // A refused line must add nothing, or a caller would queue half a command.
    EXPECT_TRUE(events.empty()) << c.line;
  }
}

using ScriptFile = PlatformTest;

TEST_F(ScriptFile, ErrorsNameTheFileAndTheLine) {
  WriteFile("run.zus", "# tour\nkey Enter\n\nkey Escape\n");
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(headless::ReadScript("run.zus", events, error));
  EXPECT_EQ(error, "run.zus:4: unknown key name \"Escape\"");
  EXPECT_FALSE(headless::ReadScript("missing.zus", events, error));
  EXPECT_EQ(error.rfind("missing.zus: cannot read the script", 0), 0u) << error;

  WriteFile("good.zus", "key Enter\r\ntype ab\r\n");
  // ReadScript appends to the list, so whatever the failed reads left in it must not be counted
  // below.
  events.clear();
  ASSERT_TRUE(headless::ReadScript("good.zus", events, error)) << error;
  // Enter, a and b: both letters carry the place of the one line they came from.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].where, "good.zus:1");
  EXPECT_EQ(events[2].where, "good.zus:2");
}

}  // namespace
}  // namespace zu::test
