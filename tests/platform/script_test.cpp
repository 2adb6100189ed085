// The script format of headless runs: what each line means and what is wrong with a bad one.
#include "platform/headless/script.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using headless::ParseScriptLine;
using headless::ScriptEvent;
using headless::ScriptLine;
using Kind = ScriptEvent::Kind;

// The events of a line, as the queue reads them.
std::vector<ScriptEvent> Parse(const std::string& line) {
  std::vector<ScriptLine> lines;
  std::string error;
  // This has to be EXPECT: an ASSERT can only leave a function that returns void.
  EXPECT_TRUE(ParseScriptLine(line, lines, error)) << line << ": " << error;
  std::vector<ScriptEvent> events;
  // One line can stand for several events, so each is expanded by its index; a blank line adds
  // none.
  for (const ScriptLine& parsed : lines)
    for (size_t i = 0; i < headless::EventCount(parsed); ++i)
      events.push_back(headless::EventOf(parsed, i));
  return events;
}

TEST(Script, EachCommandGivesItsEvents) {
  auto key = Parse("key Ctrl+PgUp");
  ASSERT_EQ(key.size(), 1u);
  EXPECT_EQ(key[0].kind, Kind::Key);
  // The length is given because the string starts with a zero byte, at which the plain constructor
  // would stop. The zero marks an extended key, and the code follows it.
  EXPECT_EQ(key[0].bytes, std::string("\0\x84", 2));

  auto typed = Parse("type Да #1");  // typed text keeps its "#"
  // Five characters, the space and the "#" included, give five events of one CP866 byte each,
  // though the UTF-8 text is seven bytes long.
  ASSERT_EQ(typed.size(), 5u);
  EXPECT_EQ(typed[0].bytes, "\x84");
  EXPECT_EQ(typed[4].bytes, "1");

  auto motion = Parse("  mouse -40 17   # drag");
  ASSERT_EQ(motion.size(), 1u);
  EXPECT_EQ(motion[0].kind, Kind::Motion);
  EXPECT_EQ(motion[0].dx, -40);
  EXPECT_EQ(motion[0].dy, 17);

  auto click = Parse("click both");
  ASSERT_EQ(click.size(), 2u);
  EXPECT_EQ(click[0].kind, Kind::Press);
  EXPECT_EQ(click[1].kind, Kind::Release);
  // The buttons are bits: both is 1 + 2 = 3, and middle is the next bit, 4.
  EXPECT_EQ(click[0].buttons, 3);
  EXPECT_EQ(Parse("press middle")[0].buttons, 4);
  EXPECT_EQ(Parse("release right")[0].kind, Kind::Release);

  EXPECT_EQ(Parse("wait 1500")[0].ms, 1500u);
  // The name runs to the end of the line, so its space belongs to it, while the carriage return of
  // a DOS line end is dropped.
  EXPECT_EQ(Parse("shot out/menu one.png\r")[0].file, "out/menu one.png");
  // A line without a command is a success with no events; Parse itself fails the test if an error
  // comes back.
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
  for (const Case& c : cases) {
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(ParseScriptLine(c.line, lines, error)) << c.line;
    // Only a part of the message is compared, so its wording can grow around these words. The
    // number 40000 is refused with the same words as a missing or misspelt one.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " → " << error;
    // A refused line must add nothing, or a half-read command could still reach the queue.
    EXPECT_TRUE(lines.empty()) << c.line;
  }
}

// A bad word as long as a file would bury the message: only its start is quoted, cut between
// characters.
TEST(Script, MessagesQuoteOnlyTheStartOfALongWord) {
  // The part is a string and not a char because "Ж" takes two bytes in UTF-8.
  auto times = [](int count, const std::string& part) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
  };
  struct Case {
    std::string line, says;
  } cases[] = {
      {"key " + times(10'000'000, "K"), "unknown key name \"" + times(40, "K") + "…\""},
      {times(100'000, "j") + " 3", "unknown command \"" + times(40, "j") + "…\""},
      {"key " + times(40, "K"), "unknown key name \"" + times(40, "K") + "\""},
      {"key " + times(60, "Ж"), "unknown key name \"" + times(40, "Ж") + "…\""},
  };
  for (const Case& c : cases) {
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(ParseScriptLine(c.line, lines, error));
    // The limit counts characters and not bytes: 40 times "Ж" is 80 bytes and is quoted in full. A
    // word of exactly 40 characters gets no ellipsis.
    EXPECT_EQ(error.substr(0, c.says.size()), c.says);
    // The longest quote here takes 18 + 80 + 3 + 1 = 102 bytes, which leaves room for further
    // words after it.
    EXPECT_LT(error.size(), 200u);
  }
}

// A typed line is held as its text: a few bytes an event, however long the line.
TEST(Script, ATypedLineIsHeldAsItsText) {
  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ParseScriptLine("type " + std::string(1'000'000, 'a') + "Ж", lines, error));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(headless::EventCount(lines[0]), 1'000'001u);
  // The slack of 32 bytes rules out a buffer grown by doubling, which could hold nearly twice the
  // text.
  EXPECT_LE(lines[0].text.capacity(), 1'000'001u + 32);
  // The last index is the one after the million letters. "Ж" arrives as a single byte, so the
  // count is 1,000,001 although the UTF-8 text has one byte more.
  EXPECT_EQ(headless::EventOf(lines[0], 1'000'000).bytes, "\x86");
}

using ScriptFile = PlatformTest;

TEST_F(ScriptFile, ErrorsNameTheFileAndTheLine) {
  WriteFile("run.zus", "# tour\nkey Enter\n\nkey Escape\n");
  headless::Script script;
  std::string error;
  EXPECT_FALSE(headless::ReadScript("run.zus", script, error));
  EXPECT_EQ(error, "run.zus:4: unknown key name \"Escape\"");
  EXPECT_FALSE(headless::ReadScript("missing.zus", script, error));
  EXPECT_EQ(error.rfind("missing.zus: cannot read the script", 0), 0u) << error;

  WriteFile("good.zus", "key Enter\r\n# typed:\ntype ab\r\nclick left\n");
  script = {};
  ASSERT_TRUE(headless::ReadScript("good.zus", script, error)) << error;
  // The queue reads the events one at a time, each with the line it comes from.
  headless::ScriptQueue queue;
  headless::Append(queue, std::move(script));
  // A script without lines must not show up in the queue: after the release of the click, Empty is
  // true and nothing more is announced.
  headless::Append(queue, headless::Script{"empty", {}});
  std::vector<std::string> read;
  while (!headless::Empty(queue)) {
    ScriptEvent event = headless::Front(queue);
    // Keys are shown by their bytes and other events by the number of their kind, 2 for a press
    // and 3 for a release, so a change in the order of Kind changes the expected list.
    std::string what = event.kind == Kind::Key ? event.bytes : std::to_string(int(event.kind));
    // FrontWhere and MoreAfterFront speak of the event at the front, so both are asked before
    // PopFront moves on.
    read.push_back(headless::FrontWhere(queue) + " " + what +
                   (headless::MoreAfterFront(queue) ? "" : " last"));
    headless::PopFront(queue);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"good.zus:1 \r", "good.zus:3 a", "good.zus:3 b",
                                             "good.zus:4 2", "good.zus:4 3 last"}));
}

}  // namespace
}  // namespace zu::test
