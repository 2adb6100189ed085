// GetKey and the keyboard macros: extended keys, type-ahead, recording, replay, chains, saving.
#include "services/keys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/farheap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "services/help.h"
#include "services/layout.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;
using namespace std::string_literals;

// The polling form every dialog uses: peek until a key is there, then take it.
int16_t TakeKey() {
  while (GetKey(kPeekKey) == 0) {
  }
  return GetKey(kTakeKey);
}

std::vector<int16_t> TakeKeys(int count) {
  std::vector<int16_t> keys;
  for (int i = 0; i < count; ++i) keys.push_back(TakeKey());
  return keys;
}

// A hot key that opens a window (a message or help), the key that closes the window, and then
// a character for the caller, each given time to be seen on its own.
void QueueHotKeyAndDismiss(const char* hotKey, const char* closeKey, const char* next) {
  QueueKey(hotKey);
  QueueWait(50);
  QueueKey(closeKey);
  QueueWait(50);
  QueueText(next);
}

bool Exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

TEST_F(ScreenTest, ExtendedKeysArriveInTwoCallsAndPeekLeavesThemPending) {
  QueueKey("Up");
  QueueText("a");
  int16_t peeked = 0;
  while ((peeked = GetKey(kPeekKey)) == 0) {
  }
  EXPECT_EQ(peeked, -1);
  EXPECT_EQ(GetKey(kTakeKey), 0);
  EXPECT_EQ(GetKey(kPeekKey), 72);  // the scan code comes without waiting
  EXPECT_EQ(GetKey(kTakeKey), 72);
  EXPECT_EQ(TakeKey(), 'a');
}

TEST_F(ScreenTest, OnlyTheLastKeyTypedAheadCounts) {
  // Typed while the program was busy: both wait in the console before GetKey looks.
  PushKeyByte('x');
  PushKeyByte(0);
  PushKeyByte(80);
  PushKeyByte('y');
  EXPECT_EQ(GetKey(kTakeKey), 'y');
}

TEST_F(ScreenTest, RecordingWritesTheKeysAsTheConsoleDeliveredThem) {
  QueueKey("Ctrl+F2");
  QueueText("a");
  QueueKey("Up");
  QueueKey("Ctrl+F2");
  QueueText("z");
  EXPECT_EQ(TakeKeys(4), (std::vector<int16_t>{'a', 0, 72, 'z'}));
  EXPECT_EQ(ReadFile("zu._f2"), "a\0\x48"s);
  EXPECT_EQ(MacroPos, 0);
}

TEST_F(ScreenTest, ReplayDeliversTheMacroAndEndsWithIt) {
  WriteFile("zu._f3", "x\0\x48"s);
  QueueKey("F3");
  QueueWait(100);
  QueueText("q");
  EXPECT_EQ(TakeKeys(4), (std::vector<int16_t>{'x', 0, 72, 'q'}));
  EXPECT_EQ(MacroLength, 0);
  EXPECT_EQ(MacroPos, 0);
}

TEST_F(ScreenTest, AnFKeyInsideAMacroChainsAndNeverReturns) {
  WriteFile("zu._f2", "a\0\x3F" "b"s);  // F5 in the middle
  WriteFile("zu._f5", "c");
  QueueKey("F2");
  QueueWait(100);
  QueueText("z");
  EXPECT_EQ(TakeKeys(3), (std::vector<int16_t>{'a', 'c', 'z'}));
}

// A hand-made macro may hold several 0 bytes before a scan code: they mark one extended key.
TEST_F(ScreenTest, ZeroBytesBeforeAScanCodeAreOneExtendedKey) {
  WriteFile("zu._f6", "\0\0\0\x48" "b"s);
  QueueKey("F6");
  QueueWait(100);
  QueueText("q");
  EXPECT_EQ(TakeKeys(4), (std::vector<int16_t>{0, 72, 'b', 'q'}));
  EXPECT_EQ(MacroLength, 0);
}

TEST_F(ScreenTest, ATypedKeyStopsTheReplay) {
  WriteFile("zu._f4", "abcdef");
  QueueKey("F4");
  QueueText("z");  // arrives while the first macro key is delivered
  QueueWait(100);
  QueueText("q");
  EXPECT_EQ(TakeKeys(2), (std::vector<int16_t>{'a', 'z'}));
  EXPECT_EQ(MacroLength, 0);
  EXPECT_EQ(TakeKey(), 'q');
}

TEST_F(ScreenTest, RecordedMacroPlaysBack) {
  QueueKeys({"Ctrl+F7", "Down", "Enter", "Ctrl+F7"});
  QueueText("-");
  EXPECT_EQ(TakeKeys(4), (std::vector<int16_t>{0, 80, 13, '-'}));
  QueueKey("F7");
  QueueWait(100);
  QueueText("+");
  EXPECT_EQ(TakeKeys(4), (std::vector<int16_t>{0, 80, 13, '+'}));
}

TEST_F(ScreenTest, ArmingTwiceOnlyReArms) {
  QueueKeys({"Ctrl+F3", "Ctrl+F3"});
  QueueText("k");
  EXPECT_EQ(TakeKey(), 'k');
  EXPECT_FALSE(Exists("zu._f3"));
  EXPECT_EQ(MacroPos, 1);
  EXPECT_EQ(MacroBuffer[0], 'k');
}

TEST_F(ScreenTest, AWaitingGetKeySwallowsTheArmingKey) {
  // Ctrl+F6, waiting when GetKey is called.
  PushKeyByte(0);
  PushKeyByte(99);
  QueueWait(10);
  QueueText("q");
  EXPECT_EQ(GetKey(kTakeKey), 'q');
  EXPECT_EQ(MacroPos, 1);
  EXPECT_EQ(MacroBuffer[0], 'q');
}

TEST_F(ScreenTest, FKeysAreRecordedWhileRecording) {
  QueueKeys({"Ctrl+F2", "F5", "Ctrl+F2"});
  QueueText("e");
  EXPECT_EQ(TakeKeys(3), (std::vector<int16_t>{0, 63, 'e'}));
  EXPECT_EQ(ReadFile("zu._f2"), "\0\x3F"s);
}

TEST_F(ScreenTest, MissingMacroSaysSoAndStartsNothing) {
  FailFarAllocation(1);  // the message stays on the screen
  QueueHotKeyAndDismiss("F8", "Enter", "w");
  EXPECT_EQ(TakeKey(), 'w');
  EXPECT_EQ(TextAt(259, 254, 15, TextColor), "Macro is absent");
  EXPECT_EQ(MacroLength, 0);
}

TEST_F(ScreenTest, LongMacroFilePlaysItsFirst2002Bytes) {
  WriteFile("zu._f9", std::string(2100, 'm'));
  QueueKey("F9");
  EXPECT_EQ(TakeKey(), 'm');
  EXPECT_EQ(MacroLength, 2002);
  EXPECT_EQ(MacroPos, 1);
}

TEST_F(ScreenTest, FullBufferGivesUpTwoBytesAndGoesOnRecording) {
  FailFarAllocation(1);
  MacroPos = 2001;  // recording, one byte left
  QueueText("a");
  QueueWait(10);
  QueueKey("Enter");  // closes the message
  EXPECT_EQ(TakeKey(), 'a');
  EXPECT_EQ(MacroBuffer[2001], 'a');
  EXPECT_EQ(MacroPos, 2000);
  EXPECT_EQ(TextAt(263, 254, 14, TextColor), "Bufer overflow");
}

// A full disk is a file size limit here: the new macro cannot be written whole.
TEST_F(ScreenTest, UnwritableMacroFileEndsRecordingWithWriteErrorAndKeepsTheOldMacro) {
  ASSERT_EQ(mkdir("zu._f4", 0755), 0);  // cannot be created as a file
  WriteFile("zu._f5", "old");
  ASSERT_EQ(chmod("zu._f5", 0640), 0);
  LimitFileSize(0);
  for (const char* key : {"Ctrl+F4", "Ctrl+F5"}) {
    SCOPED_TRACE(key);
    FailFarAllocation(1);
    QueueKey(key);
    QueueText("a");
    QueueHotKeyAndDismiss(key, "Esc", "b");
    EXPECT_EQ(TakeKeys(2), (std::vector<int16_t>{'a', 'b'}));
    EXPECT_EQ(TextAt(275, 254, 11, TextColor), "Write error");
    EXPECT_EQ(MacroPos, 0);
  }
  EXPECT_EQ(ReadFile("zu._f5"), "old");  // no partial macro is left as if whole
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"zu._f4", "zu._f5"}));
}

// The same on a real disk that is full.
TEST_F(ScreenTest, AMacroSavedOnAFullDiskKeepsTheOldOne) {
  std::string unavailable;
  const std::string failure = OnSmallDisk(64, [] {
    WriteFile("zu._f5", "old");
    FillTheDisk();
    FailFarAllocation(1);
    QueueKey("Ctrl+F5");
    QueueText("a");
    QueueHotKeyAndDismiss("Ctrl+F5", "Esc", "b");
    if (TakeKeys(2) != std::vector<int16_t>{'a', 'b'}) return std::string("keys lost");
    if (TextAt(275, 254, 11, TextColor) != "Write error") return std::string("no \"Write error\"");
    if (ReadFile("zu._f5") != "old") return std::string("the old macro changed");
    if (FilesHere() != std::vector<std::string>{"filler", "zu._f5"})
      return std::string("a file was left behind");
    return std::string();
  }, unavailable);
  if (!unavailable.empty()) GTEST_SKIP() << "no small disk to fill: " << unavailable;
  EXPECT_EQ(failure, "");
}

// A macro written over another keeps its permissions; a link planted under a macro's name is
// replaced, and the file it points to is not written.
TEST_F(ScreenTest, SavingAMacroReplacesTheNameNeverWhatALinkPointsTo) {
  WriteFile("zu._f2", "old");
  ASSERT_EQ(chmod("zu._f2", 0604), 0);
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  WriteFile("elsewhere/victim", "victim");
  ASSERT_EQ(symlink("elsewhere/victim", "zu._f3"), 0);
  for (const char* key : {"Ctrl+F2", "Ctrl+F3"}) {
    SCOPED_TRACE(key);
    QueueKey(key);
    QueueText("k");
    QueueKey(key);
    QueueWait(10);
    QueueText("x");
    EXPECT_EQ(TakeKeys(2), (std::vector<int16_t>{'k', 'x'}));
    EXPECT_EQ(ReadFile(std::string(key).replace(0, 6, "zu._f")), "k");
  }
  struct stat written;
  ASSERT_EQ(stat("zu._f2", &written), 0);
  EXPECT_EQ(written.st_mode & 0777, 0604u);
  ASSERT_EQ(lstat("zu._f3", &written), 0);
  EXPECT_TRUE(S_ISREG(written.st_mode));
  EXPECT_EQ(ReadFile("elsewhere/victim"), "victim");
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"elsewhere", "zu._f2", "zu._f3"}));
}

TEST_F(ScreenTest, CtrlF1ShowsTopic127AndIsSwallowed) {
  WriteFile("zu.hlp", "#127\r\nHelp\r\n");
  LoadHelpIndex("zu.hlp");
  FailFarAllocation(2);  // the help panel stays on the screen
  QueueHotKeyAndDismiss("Ctrl+F1", "Esc", "x");
  EXPECT_EQ(TakeKey(), 'x');
  EXPECT_EQ(TextAt(303, 235, 4, LightColor), "Help");
}

TEST_F(ScreenTest, WithoutAMouseNothingIsReported) {
  SetMousePresent(false);
  ResetMouse();
  QueueMouse(50, 50);
  QueueClick("left");
  QueueWait(10);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(PollMouse(kHeldButtons), 0);
    EXPECT_EQ(PollMouse(kCompletedClick), 0);
  }
  EXPECT_EQ(MouseDX, 0);
  EXPECT_EQ(MouseDY, 0);
}

TEST_F(ScreenTest, MouseSumsMotionAndReportsCompletedClicks) {
  SetMousePresent(true);
  ResetMouse();
  EXPECT_NE(MousePresent, 0);
  QueueMouse(30, -7);
  QueueWait(5);
  QueueMouse(5, 2);
  QueueWait(5);
  QueueClick("both");
  uint16_t click = 0;
  while (InputPending() && click == 0) click = PollMouse(kCompletedClick);
  if (click == 0) click = PollMouse(kCompletedClick);
  EXPECT_EQ(click, 3);
  EXPECT_EQ(MouseDX, 35);
  EXPECT_EQ(MouseDY, -5);
}

}  // namespace
}  // namespace zu
