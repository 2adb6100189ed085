// The objects command: its questions, the scan of every second row, the tables full, memory
// running short and the swap file seen from the whole command.
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "objects/features.h"
#include "objects/fill.h"
#include "objects/objectdata.h"
#include "objects/segment.h"
#include "platform/backend.h"
#include "platform/farheap.h"
#include "services/binaryplane.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/settings.h"
#include "services/workwindow.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

// Reads the message box's line at every poll point, to see what it said while it waited (a
// dial closing over it may take part of the picture away afterwards).
class MessageProbe final : public Backend {
 public:
  explicit MessageProbe(const std::string& text) : text(text) { SetBackend(this); }
  ~MessageProbe() override { SetBackend(&inner); }
  bool Seen() const { return seen; }

  bool OpenMode(std::string& reason) override { return inner.OpenMode(reason); }
  void CloseMode() override { inner.CloseMode(); }
  void Poll(bool waiting) override {
    inner.Poll(waiting);
    Look();
  }
  uint32_t NowMs() override { return inner.NowMs(); }
  uint32_t NowSeconds() override { return inner.NowSeconds(); }
  void Delay(unsigned ms) override {
    inner.Delay(ms);
    Look();
  }
  void Tone(unsigned hz) override { inner.Tone(hz); }

 private:
  void Look() {
    const int length = static_cast<int>(text.size());
    const int x = (MessageRect.left + MessageRect.right - 8 * length) / 2;
    const int y = (MessageRect.top + MessageRect.bottom - 8) / 2;
    for (int colour : {TextColor, HighlightColor}) seen = seen || TextAt(x, y, length, colour) == text;
  }

  Backend& inner = CurrentBackend();
  const std::string text;
  bool seen = false;
};

// A binarized frame: background 128, a 64 × 64 working window at the top-left corner.
class ObjectsCommandTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FillFrame(128);
    FrameBinarized = 1;
    WorkWindow = {0, 0, 63, 63};
  }

  static void Block(int left, int top, int right, int bottom, uint8_t level = 0) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) ImageFrame[512 * y + x] = level;
  }

  static uint8_t At(int x, int y) { return ImageFrame[512 * y + x]; }

  // The bytes of the ContourPoints block for the current window.
  static uint32_t ContourBytes() {
    EXPECT_TRUE(AllocContourPoints());
    uint32_t bytes = 2u * ContourCapacity;
    FreeContourPoints();
    return bytes;
  }

  // The tables taken beforehand, as by an earlier run, so that a budget can be set after them.
  static void TakeTables() {
    ASSERT_TRUE(AllocObjectTables());
    SetStepWeights();
    TablesReady = 1;
  }
};

TEST_F(ObjectsCommandTest, FindsObjectsOnEverySecondRowAndGivesItsMemoryBack) {
  MinObj = 1;
  Block(20, 21, 29, 30);
  Block(40, 10, 49, 10);  // one pixel high on an unscanned row: never found
  Block(40, 15, 49, 15);  // the same on a scanned row
  const uint64_t before = FarHeapInUse();
  QueueKey("Enter");  // "Черный"
  EXPECT_EQ(ObjectsCommand(), 1);
  EXPECT_FALSE(InputPending());
  ASSERT_EQ(FoundCount, 2);
  EXPECT_EQ(SeedX[0], 40);
  EXPECT_EQ(SeedY[0], 15);
  EXPECT_EQ(SeedX[1], 20);
  EXPECT_EQ(SeedY[1], 21);
  EXPECT_EQ(LastImageTable[2][1], 100);
  EXPECT_EQ(At(40, 10), 0);
  EXPECT_EQ(At(63, 40), 128);  // the border
  EXPECT_EQ(ImageCount, 1);
  EXPECT_EQ(TablesReady, 1);
  EXPECT_EQ(GreyLut[250], 13);  // the overlay shows the states
  // Only the fourteen columns stay; ContourPoints and the fill stack were given back.
  EXPECT_EQ(FarHeapInUse() - before, 4u * 7 * (ObjNmb + BufNmb));
  EXPECT_FALSE(fs::exists("zu.swp"));
}

TEST_F(ObjectsCommandTest, ColourQuestionSetsTheBackgroundOrEndsTheCommand) {
  struct {
    const char* what;
    int16_t bgrLvl;
    std::vector<std::string> keys;
    int16_t result, bgrLvlAfter, found, images;
  } const cases[] = {
      {"black, offered first", 128, {"Enter"}, 1, 128, 1, 1},
      {"white chosen", 128, {"Right", "Enter"}, 1, 0, 1, 1},
      {"white, offered first", 0, {"Enter"}, 1, 0, 1, 1},
      {"Esc", 128, {"Esc"}, 0, 128, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillFrame(128);
    Block(20, 21, 29, 30);
    BgrLvl = c.bgrLvl;
    FoundCount = 0;
    ImageCount = 0;
    for (const std::string& key : c.keys) QueueKey(key);
    EXPECT_EQ(ObjectsCommand(), c.result);
    EXPECT_EQ(BgrLvl, c.bgrLvlAfter);
    EXPECT_EQ(FoundCount, c.found);
    EXPECT_EQ(ImageCount, c.images);
    // With white objects the level-128 surround is the one object, found at the first pixel.
    if (c.found) {
      EXPECT_EQ(SeedX[0], c.bgrLvlAfter ? 20 : 1);
    } else {
      EXPECT_EQ(At(0, 0), 128) << "the border is painted only by a search";
    }
  }
}

// A grey frame is binarized first (threshold 127: the objects below it become 0, the rest
// 128); a packed plane is unpacked. Either way the plane is given back.
TEST_F(ObjectsCommandTest, AFrameNotYetBinaryIsBinarizedOrUnpackedFirst) {
  struct {
    const char* what;
    bool packed;
    int16_t found;  // objects of an earlier run
    std::vector<std::string> keys;
    int16_t result, foundAfter;
    uint8_t background;
  } const cases[] = {
      {"binarization cancelled", false, 0, {"Esc"}, 0, 0, 200},
      // A fresh binarization does not ask whether to process the image again.
      {"binarization accepted", false, 1, {"Enter", "Enter"}, 1, 2, 128},
      {"plane packed before", true, 1, {"Left", "Enter", "Enter"}, 1, 2, 128},
  };
  MinObj = 1;
  TakeTables();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillFrame(200);
    Block(20, 21, 29, 30, 50);
    FrameBinarized = 0;
    if (c.packed) {
      ASSERT_TRUE(AllocBinaryPlane());
      for (int16_t band = 0; band < 512; band += 32) PackBand(band, 127, 255);
    }
    FoundCount = c.found;
    SeedX[0] = 20;  // the earlier run's object is this one again
    SeedY[0] = 21;
    for (const std::string& key : c.keys) QueueKey(key);
    EXPECT_EQ(ObjectsCommand(), c.result);
    EXPECT_FALSE(InputPending());
    EXPECT_EQ(FoundCount, c.foundAfter);
    EXPECT_EQ(At(40, 40), c.background);
    EXPECT_EQ(BinaryPlane, nullptr);
  }
}

TEST_F(ObjectsCommandTest, ATableFullOfObjNmbStopsTheScanAndTheNextRun) {
  ObjNmb = 3;
  TakeTables();
  for (int k = 0; k < 5; ++k) Block(4 + 12 * k, 20, 9 + 12 * k, 25);
  MessageProbe overflow("Overflow obj_buffer");
  QueueKeys({"Enter", "Enter"});
  EXPECT_EQ(ObjectsCommand(), 1);
  EXPECT_TRUE(overflow.Seen());
  EXPECT_EQ(FoundCount, 3);
  EXPECT_EQ(At(28, 20), 255);
  EXPECT_EQ(At(40, 20), 0);

  // "process" on a full table: nothing more is filled, since nothing more could be recorded.
  QueueKeys({"Left", "Enter", "Enter", "Enter"});
  EXPECT_EQ(ObjectsCommand(), 1);
  EXPECT_FALSE(InputPending());
  EXPECT_EQ(FoundCount, 3);
  EXPECT_EQ(At(40, 20), 0);
}

TEST_F(ObjectsCommandTest, ASecondRunAsksAndProcessAddsWhatIsStillUnprocessed) {
  MinObj = 1;
  Block(10, 11, 15, 16);
  Block(30, 11, 35, 16);
  QueueKey("Enter");
  ASSERT_EQ(ObjectsCommand(), 1);
  ASSERT_EQ(FoundCount, 2);

  // "break" is offered first and leaves everything as it was.
  QueueKey("Enter");
  EXPECT_EQ(ObjectsCommand(), 0);
  EXPECT_FALSE(InputPending());
  EXPECT_EQ(ImageCount, 1);

  // An object kept out of a full buffer (251) is found again, one in the buffer (255) is not,
  // and a new one is.
  Block(30, 11, 35, 16, 251);
  Block(20, 31, 25, 36);
  QueueKeys({"Left", "Enter", "Enter"});
  EXPECT_EQ(ObjectsCommand(), 1);
  EXPECT_FALSE(InputPending());
  ASSERT_EQ(FoundCount, 4);
  EXPECT_EQ(SeedX[2], 30);
  EXPECT_EQ(SeedX[3], 20);
  EXPECT_EQ(ImageCount, 2);
}

TEST_F(ObjectsCommandTest, NoMemoryForTheTablesIsReportedAndTriedAgain) {
  Block(20, 21, 29, 30);
  const uint64_t before = FarHeapInUse();
  SetFarHeapBudget(before + 3 * 4 * ObjNmb);  // room for three of the fourteen columns
  MessageProbe noMemory("Not memory for bufer");
  QueueKey("Enter");
  EXPECT_EQ(ObjectsCommand(), 0);
  EXPECT_TRUE(noMemory.Seen());
  EXPECT_EQ(TablesReady, 0);
  EXPECT_EQ(FarHeapInUse(), before);

  SetFarHeapBudget(0);
  QueueKey("Enter");
  EXPECT_EQ(ObjectsCommand(), 1);
  EXPECT_EQ(TablesReady, 1);
  EXPECT_EQ(FoundCount, 1);
}

TEST_F(ObjectsCommandTest, TooLittleMemoryToSearchEndsTheCommandSilently) {
  TakeTables();
  const uint64_t before = FarHeapInUse();
  Block(20, 21, 29, 30);
  const uint32_t contour = ContourBytes();
  struct {
    const char* what;
    uint64_t free;
  } const cases[] = {
      {"no room for ContourPoints", contour - 1},
      {"less than 100 bytes for the fill stack", contour + 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Block(20, 21, 29, 30);
    ImageCount = 0;
    SetFarHeapBudget(before + c.free);
    QueueKey("Enter");
    EXPECT_EQ(ObjectsCommand(), 0);
    EXPECT_FALSE(InputPending());  // no message waited for a key
    EXPECT_EQ(ImageCount, 1);
    EXPECT_EQ(FoundCount, 0);
    EXPECT_EQ(At(20, 21), 0);
    EXPECT_EQ(FarHeapInUse(), before);
  }
}

// The outline block grows with what the window holds: a small object in the whole frame is
// found with a far heap of 200 KB, which a window full of object pixels would not leave enough
// for (its outlines may take some 700 KB): that one still ends silently.
TEST_F(ObjectsCommandTest, TheOutlineBlockIsSizedByWhatTheWindowHolds) {
  WorkWindow = {0, 0, 511, 511};
  TakeTables();
  const uint64_t budget = FarHeapInUse() + 200000;
  struct {
    const char* what;
    int side;  // of the square object drawn at (20, 21)
    int16_t found;
  } const cases[] = {{"a small object", 10, 1}, {"the window full", 490, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillFrame(128);
    Block(20, 21, 19 + c.side, 20 + c.side);
    FoundCount = 0;
    SetFarHeapBudget(budget);
    QueueKey("Enter");
    EXPECT_EQ(ObjectsCommand(), c.found);
    EXPECT_FALSE(InputPending());  // no message waited for a key
    EXPECT_EQ(FoundCount, c.found);
    SetFarHeapBudget(0);
  }
}

TEST(FillStack, TakesAllFreeMemoryUpTo64KBFrom16ByteBoundary) {
  struct {
    uint64_t free;
    unsigned failAllocation;
    bool taken;
    uint16_t capacity;
  } const cases[] = {
      {0, 0, true, 65535},  // no budget: the largest block
      {5000, 0, true, 4984},
      {99, 0, false, 0},
      {5000, 1, false, 0},  // measured free, yet the block cannot be had
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    SetFarHeapBudget(c.free ? FarHeapInUse() + c.free : 0);
    FailFarAllocation(c.failAllocation);
    void* block = nullptr;
    uint8_t* stack = nullptr;
    uint16_t capacity = 0;
    ASSERT_EQ(TakeFillStack(kLeastFreeForObjects, block, stack, capacity), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(capacity, c.capacity);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack) % 16, 0u);
    EXPECT_LE(stack + capacity, static_cast<uint8_t*>(block) + capacity + 16);
    farfree(block);
  }
}

TEST_F(ObjectsCommandTest, ASmallFarHeapSpillsToTheSwapFileWithTheSameFeatures) {
  TakeTables();
  Block(12, 12, 51, 51);
  QueueKey("Enter");
  ASSERT_EQ(ObjectsCommand(), 1);
  std::vector<float> inMemory(7);
  for (int c = 0; c < 7; ++c) inMemory[c] = LastImageTable[c][0];

  FillFrame(128);
  Block(12, 12, 51, 51);
  FoundCount = 0;
  WriteFile("zu.swp", "stale");
  SetFarHeapBudget(FarHeapInUse() + ContourBytes() + 316);  // a stack of 300 bytes
  QueueKey("Enter");
  ASSERT_EQ(ObjectsCommand(), 1);
  ASSERT_EQ(FoundCount, 1);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(LastImageTable[c][0], inMemory[c]) << c;
  EXPECT_FALSE(fs::exists("zu.swp"));
}

// A line one deeper than the fill stack of 100 bytes: the fill stops at its last pixel, which
// lies on a row the scan does not visit, so the one message is the only one.
TEST_F(ObjectsCommandTest, AnUnwritableDirectoryGivesFloodErrorAndNoRecord) {
  WorkWindow = {0, 0, 127, 127};
  TakeTables();
  Block(30, 11, 30, 112);
  SetFarHeapBudget(FarHeapInUse() + ContourBytes() + 116);
  const fs::path here = fs::current_path();
  fs::create_directory("gone");
  ASSERT_EQ(chdir("gone"), 0);
  fs::remove(here / "gone");
  MessageProbe floodError("Flood error");
  QueueKeys({"Enter", "Enter"});
  EXPECT_EQ(ObjectsCommand(), 1);
  EXPECT_TRUE(floodError.Seen());
  EXPECT_FALSE(InputPending());
  EXPECT_EQ(FoundCount, 0);
  EXPECT_EQ(At(30, 111), 255);  // the pixels reached keep the fill's value
  EXPECT_EQ(At(30, 112), 0);
  ASSERT_EQ(chdir(here.c_str()), 0);
}

}  // namespace
}  // namespace zu::test
