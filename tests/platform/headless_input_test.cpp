// Input pacing of the headless backend and the end of input in tests.
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "services/keys.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using HeadlessInput = PlatformTest;

std::vector<int> TakeBytes(int count) {
  std::vector<int> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(getch());
  return bytes;
}

TEST_F(HeadlessInput, KeyNamesGiveDosBytes) {
  struct Case {
    const char* name;
    std::vector<int> bytes;
  } cases[] = {
      {"Enter", {13}},         {"Esc", {27}},           {"Tab", {9}},
      {"Backspace", {8}},      {"Space", {32}},         {"F1", {0, 59}},
      {"F10", {0, 68}},        {"Ctrl+F1", {0, 94}},    {"Ctrl+F9", {0, 102}},
      {"Home", {0, 71}},       {"Up", {0, 72}},         {"PgUp", {0, 73}},
      {"Left", {0, 75}},       {"Right", {0, 77}},      {"End", {0, 79}},
      {"Down", {0, 80}},       {"PgDn", {0, 81}},       {"Ins", {0, 82}},
      {"Del", {0, 83}},        {"Ctrl+Left", {0, 115}}, {"Ctrl+Right", {0, 116}},
      {"Ctrl+PgDn", {0, 118}}, {"Ctrl+PgUp", {0, 132}},
  };
  for (const Case& c : cases) {
    QueueKey(c.name);
    EXPECT_EQ(TakeBytes(static_cast<int>(c.bytes.size())), c.bytes) << c.name;
  }
  EXPECT_THROW(QueueKey("F11"), std::invalid_argument);
}

TEST_F(HeadlessInput, TypedTextArrivesAsCp866Bytes) {
  QueueText("Да 5");
  EXPECT_EQ(TakeBytes(4), (std::vector<int>{0x84, 0xA0, ' ', '5'}));
}

TEST_F(HeadlessInput, AKeyArrivesOnlyOnceTheQueueIsEmptyAgain) {
  QueueKeys({"Enter", "Esc"});
  EXPECT_TRUE(kbhit());
  EXPECT_TRUE(kbhit());  // the first key is still waiting: the second is held back
  EXPECT_EQ(getch(), 13);
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 27);
  EXPECT_FALSE(InputPending());
}

TEST_F(HeadlessInput, KeysInARowReachGetKeyOneByOne) {
  QueueKeys({"Down", "Down", "Enter", "Up"});
  // The menus' loop: peek, take when something is there, act on a scan code one pass later.
  std::vector<int> got;
  while (got.size() < 7)
    if (GetKey(kPeekKey) != 0) got.push_back(GetKey(kTakeKey));
  EXPECT_EQ(got, (std::vector<int>{0, 80, 0, 80, 13, 0, 72}));
}

TEST_F(HeadlessInput, MouseEventsWaitUntilTheDriverWasRead) {
  QueueClick("left");
  QueueMouse(40, -7);
  EXPECT_EQ(MouseDriverButtons(), 1);
  EXPECT_EQ(MouseDriverButtons(), 0);  // the release, once the press was seen
  int16_t dx = 0, dy = 0;
  MouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 40);
  EXPECT_EQ(dy, -7);
  MouseDriverMotion(dx, dy);
  EXPECT_EQ(dx, 0);  // the counters are cleared by each read
  QueueClick("both");
  EXPECT_EQ(MouseDriverButtons(), 3);
}

TEST_F(HeadlessInput, TheVirtualClockAdvancesByPollsAndDelays) {
  uint32_t start = VirtualMs();
  delay(250);
  EXPECT_EQ(VirtualMs(), start + 250);
  kbhit();
  EXPECT_EQ(VirtualMs(), start + 251);
  EXPECT_EQ(ClockMs(), start + 252);
  delay(5000 - 253);
  EXPECT_EQ(BiosTicks(), 91u);  // 5 s at 18.2 ticks a second
}

TEST_F(HeadlessInput, AWaitHoldsBackTheNextEvent) {
  QueueWait(500);
  QueueKey("Enter");
  uint32_t start = VirtualMs();
  while (!kbhit()) {
  }
  EXPECT_GE(VirtualMs(), start + 500);
  EXPECT_LE(VirtualMs(), start + 503);
  // A program blocked in getch lets the wait pass at once.
  QueueWait(5000);
  QueueKey("Esc");
  EXPECT_EQ(getch(), 13);
  EXPECT_EQ(getch(), 27);
}

TEST_F(HeadlessInput, RunningOutOfInputThrows) {
  EXPECT_THROW(getch(), InputExhausted);  // a blocking read with nothing queued
  QueueKey("Enter");
  EXPECT_EQ(getch(), 13);
  // Polling without a key queued ends after 10 s of virtual time, not before.
  uint32_t start = VirtualMs();
  EXPECT_THROW(
      while (true) kbhit(), InputExhausted);
  EXPECT_GE(VirtualMs() - start, 10000u);
  EXPECT_LE(VirtualMs() - start, 10001u);
}

TEST_F(HeadlessInput, ADelayDoesNotEndTheInput) {
  delay(60000);
  EXPECT_EQ(VirtualMs(), 60000u);
  QueueKey("Esc");
  EXPECT_EQ(getch(), 27);
}

// A program waiting for the held button to be released never takes the key that follows:
// the input counts as run out once the idle time has passed without progress, and not before.
TEST_F(HeadlessInput, InputTheProgramNeverTakesRunsOutAfterTheIdleTime) {
  headless::SetIdleMs(500);
  QueuePress("left");
  QueueKey("Enter");
  while (MouseDriverButtons() == 0) {
  }
  const uint32_t held = VirtualMs();
  EXPECT_THROW(while (MouseDriverButtons() != 0) {}, InputExhausted);
  EXPECT_GE(VirtualMs() - held, 499u);
  EXPECT_LE(VirtualMs() - held, 502u);
}

}  // namespace
}  // namespace zu::test
