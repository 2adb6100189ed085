// The file selector: listing, patterns, typed names, directories, scrolling, mouse and deletion.
#include "ui/fileselector.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "message_on_screen.h"
#include "platform/farheap.h"
#include "platform/graphics.h"
#include "services/help.h"
#include "sources/tiffreader.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace zu {
namespace {

namespace fs = std::filesystem;

// The standard layout: names at (167 + 104 c, 150 + 15 r), the path line at (167, 129).
constexpr int kNameX = 167, kNameY = 150, kCellWidth = 104, kCellHeight = 15;
constexpr int kPathX = 167, kPathY = 129;
constexpr int kHighlight = 15, kText = 0, kShadow = 3;

class FileSelectorTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    home = fs::canonical(fs::current_path());
  }
  fs::path home;
  char result[4096] = {};
};

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The name in the visible cell `place`, in brackets when it is highlighted; "" for an empty cell.
std::string Cell(int place, int length = 12) {
  const int x = kNameX + place % 3 * kCellWidth;
  const int y = kNameY + place / 3 * kCellHeight;
  const std::string lit = Trimmed(test::TextAt(x, y, length, kHighlight));
  return lit.empty() ? Trimmed(test::TextAt(x, y, length, kText)) : "[" + lit + "]";
}

std::vector<std::string> Cells(int count) {
  std::vector<std::string> cells;
  for (int i = 0; i < count; ++i) cells.push_back(Cell(i));
  return cells;
}

std::string PathLine(int color = kShadow) { return Trimmed(test::TextAt(kPathX, kPathY, 37, color)); }

// Runs the selector until the queued input is used up, leaving it open to be looked at.
void BrowseUntilInputEnds(const char* pattern = "*.tif") {
  char result[4096];
  EXPECT_THROW(FileSelector(pattern, result, sizeof result), test::InputExhausted);
}

void MakeFiles(std::initializer_list<const char*> names) {
  for (const char* name : names) test::WriteFile(name, "x");
}

void MakeExampleDirectory() {
  MakeFiles({"a.tif", "C.TIF", "b.txt", ".hidden.tif"});
  fs::create_directory("IMG");
  fs::create_directory(".git");
  test::WriteFile("IMG/x.tif", "x");
}

TEST_F(FileSelectorTest, ListsMatchingFilesThenTheParentAndSubdirectories) {
  MakeExampleDirectory();
  BrowseUntilInputEnds();
  EXPECT_EQ(Cells(5), (std::vector<std::string>{"[a.tif]", "C.TIF", "../", "IMG/", ""}));
  EXPECT_EQ(PathLine(), home.string() + "/*.tif");
}

TEST_F(FileSelectorTest, EscPutsBackTheScreenAndTheDirectory) {
  MakeExampleDirectory();
  setfillstyle(SOLID_FILL, 99);
  bar(0, 0, 639, 479);
  const std::vector<uint8_t> screen = test::CopyRect(0, 0, 639, 479);
  test::QueueKeys({"Down", "Enter", "Esc"});  // into IMG, then out of the selector
  EXPECT_EQ(FileSelector("*.tif", result, sizeof result), -1);
  EXPECT_EQ(fs::current_path(), home);
  EXPECT_TRUE(test::CopyRect(0, 0, 639, 479) == screen);
}

TEST_F(FileSelectorTest, EnterOnADirectoryListsItWithTheSamePattern) {
  MakeExampleDirectory();
  test::WriteFile("IMG/y.txt", "x");
  test::QueueKeys({"Down", "Enter"});
  BrowseUntilInputEnds();
  EXPECT_EQ(fs::current_path(), home / "IMG");
  EXPECT_EQ(Cells(3), (std::vector<std::string>{"[x.tif]", "../", ""}));
  EXPECT_EQ(PathLine(), (home / "IMG").string() + "/*.tif");
}

TEST_F(FileSelectorTest, ParentEntryAndCtrlPgUpGoBackUp) {
  MakeExampleDirectory();
  for (const char* up : {"parent entry", "Ctrl+PgUp"}) {
    test::QueueKeys({"Down", "Enter"});
    if (std::string(up) == "Ctrl+PgUp")
      test::QueueKey("Ctrl+PgUp");
    else
      test::QueueKeys({"Right", "Enter"});
    test::QueueKey("Enter");  // a.tif
    ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0) << up;
    EXPECT_EQ(std::string(result), (home / "a.tif").string()) << up;
  }
}

TEST_F(FileSelectorTest, ChoosingAFileReturnsItsFullPathAndRestoresTheDirectory) {
  MakeExampleDirectory();
  test::QueueKeys({"Down", "Enter", "Enter"});
  ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0);
  EXPECT_EQ(std::string(result), (home / "IMG/x.tif").string());
  EXPECT_EQ(fs::current_path(), home);
}

// The key that opens the path line is not passed on; the next one replaces the whole line.
TEST_F(FileSelectorTest, TypedPatternListsOnlyTheFilesItMatches) {
  MakeFiles({"a.tif", "b1.tif", "B2.TIF", "ab.tif"});
  test::QueueText("xb*.tif");
  test::QueueKey("Enter");
  BrowseUntilInputEnds();
  EXPECT_EQ(Cells(4), (std::vector<std::string>{"[b1.tif]", "B2.TIF", "../", ""}));
  EXPECT_EQ(PathLine(), home.string() + "/b*.tif");
}

TEST_F(FileSelectorTest, TypedNameOfAnExistingFileClosesAtOnce) {
  MakeFiles({"a.tif", "b.tif"});
  fs::create_directory("IMG");
  test::WriteFile("IMG/deep.tif", "x");
  for (const char* typed : {"xb.tif", "xIMG/deep.tif"}) {
    test::QueueText(typed);
    test::QueueKey("Enter");
    ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0) << typed;
    EXPECT_EQ(fs::path(result), home / (typed + 1)) << typed;
    EXPECT_EQ(fs::current_path(), home);
  }
}

TEST_F(FileSelectorTest, TypedNameThatDoesNotExistIsReportedAndTheCallersPatternListed) {
  MakeFiles({"a.tif", "b.tif"});
  test::QueueText("xnone.tif");
  test::QueueKey("Enter");
  BrowseUntilInputEnds();
  EXPECT_TRUE(test::MessageShown("File not found"));

  test::QueueText("xnone.tif");
  test::QueueKeys({"Enter", "Space"});  // the message box takes the space
  BrowseUntilInputEnds();
  EXPECT_EQ(PathLine(), "*.tif");
  EXPECT_EQ(Cells(2), (std::vector<std::string>{"[a.tif]", "b.tif"}));
}

TEST_F(FileSelectorTest, NameWithoutExtensionIsNotTakenButListedWithThePattern) {
  MakeFiles({"README", "a.tif"});
  test::QueueKeys({"Right", "Enter"});  // README
  BrowseUntilInputEnds("*");
  EXPECT_EQ(Cells(3), (std::vector<std::string>{"[a.tif]", "README", "../"}));
  EXPECT_EQ(PathLine(), home.string() + "/*");
}

TEST_F(FileSelectorTest, EmptyDirectoryOpensThePathLineAtOnce) {
  BrowseUntilInputEnds();
  // The field editor draws the line in the text colour, with its cursor after it.
  EXPECT_EQ(PathLine(kText), home.string() + "/*.tif");
  EXPECT_EQ(HelpContext, 121);

  test::QueueText("zz");
  test::QueueKey("Esc");
  EXPECT_EQ(FileSelector("*.tif", result, sizeof result), -1);
  EXPECT_EQ(fs::current_path(), home);
}

TEST_F(FileSelectorTest, ListsTwoHundredEntriesAtMost) {
  for (int i = 0; i < 250; ++i) test::WriteFile("f" + std::to_string(1000 + i) + ".tif", "x");
  fs::create_directory("SUB");
  test::QueueKey("Ctrl+PgDn");
  BrowseUntilInputEnds();
  // Entry 199 is f1199.tif, in the middle column of the last row; nothing comes after it.
  const int last = 12 * 3;
  EXPECT_EQ(Cell(last), "f1198.tif");
  EXPECT_EQ(Cell(last + 1), "[f1199.tif]");
  EXPECT_EQ(Cell(last + 2), "");
  EXPECT_EQ(Cell(0), "f1162.tif");

  test::QueueKeys({"Ctrl+PgDn", "Right", "Down", "PgDn"});
  BrowseUntilInputEnds();
  EXPECT_EQ(Cell(last + 1), "[f1199.tif]");
}

TEST_F(FileSelectorTest, MovingPastTheViewScrollsByWholeRows) {
  for (int i = 0; i < 60; ++i) test::WriteFile("g" + std::to_string(100 + i) + ".tif", "x");
  test::QueueKeys({"End"});
  for (int i = 0; i < 13; ++i) test::QueueKey("Down");
  BrowseUntilInputEnds();
  // Row 13 came into view at the bottom; the rest moved up by one row.
  EXPECT_EQ(Cell(0), "g103.tif");
  EXPECT_EQ(Cell(12 * 3 + 2), "[g141.tif]");
  EXPECT_EQ(Cell(11 * 3 + 2), "g138.tif");

  test::QueueKey("End");
  for (int i = 0; i < 13; ++i) test::QueueKey("Down");
  test::QueueKeys({"PgUp", "Right", "PgUp", "Home"});  // 5, 5, 0 (scrolled), 0
  BrowseUntilInputEnds();
  EXPECT_EQ(Cell(0), "[g100.tif]");
  EXPECT_EQ(Cell(12 * 3), "g136.tif");
  EXPECT_EQ(Cell(12 * 3 + 2), "g138.tif");
}

TEST_F(FileSelectorTest, MouseMotionMovesTheHighlightAndTheLeftButtonChooses) {
  MakeFiles({"a.tif", "b.tif", "c.tif", "d.tif", "e.tif", "f.tif"});
  test::QueueMouse(0, 21);   // one row down: d.tif
  test::QueueMouse(33, 0);   // one entry right: e.tif
  test::QueueMouse(33, 0);   // f.tif, the end of the row
  test::QueueMouse(33, 0);   // not past it into the next row
  test::QueueClick("left");
  ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0);
  EXPECT_EQ(fs::path(result), home / "f.tif");
}

// From f04, the middle of the second row, each way of moving ends on the file that Enter then
// chooses: rows of three, moves kept inside the row and inside the list.
TEST_F(FileSelectorTest, KeysAndMotionMoveTheHighlightWithinRowsAndList) {
  for (int i = 0; i < 45; ++i)
    test::WriteFile("f" + std::to_string(100 + i).substr(1) + ".tif", "x");
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // key names, or "mouse dx dy"
    const char* chosen;
  };
  const Case cases[] = {
      {"Up", {"Up"}, "f01.tif"},
      {"Left", {"Left"}, "f03.tif"},
      {"Right stops at the row end", {"Right", "Right"}, "f05.tif"},
      {"Left stops at the row start", {"Left", "Left"}, "f03.tif"},
      {"Home", {"Home"}, "f03.tif"},
      {"End", {"End"}, "f05.tif"},
      {"PgUp stops at the first entry", {"PgUp"}, "f00.tif"},
      {"PgDn scrolls twelve rows on", {"PgDn"}, "f40.tif"},
      {"motion up", {"mouse 0 -21"}, "f01.tif"},
      {"motion left stops at the row start", {"mouse -33 0", "mouse -33 0"}, "f03.tif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::QueueKeys({"Down", "Right"});
    for (const std::string& k : c.keys) {
      int dx = 0, dy = 0;
      if (std::sscanf(k.c_str(), "mouse %d %d", &dx, &dy) == 2)
        test::QueueMouse(dx, dy);
      else
        test::QueueKey(k);
    }
    test::QueueKey("Enter");
    ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0);
    EXPECT_EQ(fs::path(result), home / c.chosen);
  }
}

TEST_F(FileSelectorTest, RightClickCancels) {
  MakeFiles({"a.tif"});
  test::QueueKey("Down");
  test::QueueClick("right");
  EXPECT_EQ(FileSelector("*.tif", result, sizeof result), -1);
}

// Motion and a click read in the same poll: the motion moves the highlight first, so the
// click chooses the entry it reached.
TEST_F(FileSelectorTest, MotionReadWithAClickMovesTheHighlightFirst) {
  MakeFiles({"a.tif", "b.tif", "c.tif", "d.tif", "e.tif"});
  test::QueueMouse(0, 21);
  test::QueueClick("left");
  ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0);
  EXPECT_EQ(fs::path(result), home / "d.tif");
}

TEST_F(FileSelectorTest, DeleteRemovesTheHighlightedFileAtOnce) {
  MakeFiles({"a.tif", "b.tif"});
  fs::create_directory("IMG");
  test::QueueKeys({"Right", "Del", "Right", "Right", "Del"});  // b.tif; then IMG/ stays
  BrowseUntilInputEnds();
  EXPECT_TRUE(fs::exists("a.tif"));
  EXPECT_FALSE(fs::exists("b.tif"));
  EXPECT_TRUE(fs::is_directory("IMG"));
  EXPECT_EQ(Cells(3), (std::vector<std::string>{"[a.tif]", "../", "IMG/"}));
}

// Codes are compared as single bytes, but a typed capital S is a character, not Delete.
TEST_F(FileSelectorTest, TypedCapitalSDoesNotDeleteAFile) {
  MakeFiles({"a.tif"});
  test::QueueText("S");
  BrowseUntilInputEnds();
  EXPECT_TRUE(fs::exists("a.tif"));
  EXPECT_EQ(PathLine(kText), home.string() + "/*.tif");  // the path line is being edited
}

TEST_F(FileSelectorTest, NamesAreShownAsOnDiskAndEveryOneOpens) {
  // CP866 has no kanji: they show as "?" and the file is still the one chosen.
  const std::vector<std::string> names = {"снимок.tif", "日本.tif", "a_very_long_name.tif"};
  for (const std::string& name : names) {
    test::TiffBuilder b = test::GreyTiff(8, 8);
    b.entries[0].value = 8 + static_cast<uint32_t>(name.size());  // a width per file
    test::WriteFile(name, b.Finish() + std::string(8 * name.size() * 8, 'x'));
  }
  BrowseUntilInputEnds();
  EXPECT_EQ(Cells(3), (std::vector<std::string>{"[??.tif]", "a_very_long~", "снимок.tif"}));

  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < i; ++k) test::QueueKey("Right");
    test::QueueKey("Enter");
    ASSERT_EQ(FileSelector("*.tif", result, sizeof result), 0);
    const std::string& name = names[i == 0 ? 1 : i == 1 ? 2 : 0];
    EXPECT_EQ(ReadTiff(result), static_cast<int16_t>(8 + name.size())) << name;
  }
}

TEST_F(FileSelectorTest, NoMemoryForTheListReturnsOneAndDrawsNothing) {
  MakeFiles({"a.tif"});
  const std::vector<uint8_t> screen = test::CopyRect(0, 0, 639, 479);
  FailFarAllocation(1);
  EXPECT_EQ(FileSelector("*.tif", result, sizeof result), 1);
  EXPECT_TRUE(test::CopyRect(0, 0, 639, 479) == screen);
}

TEST_F(FileSelectorTest, F1ShowsTheSelectorsHelp) {
  MakeFiles({"a.tif"});
  test::QueueKeys({"F1", "Esc", "Esc"});
  EXPECT_EQ(FileSelector("*.tif", result, sizeof result), -1);
}

}  // namespace
}  // namespace zu
