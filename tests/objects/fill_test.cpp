// The fills: the counted checkerboard half, the swap file for long paths, its failures, and
// the recolouring of whole objects.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "objects_fixture.h"
#include "platform/farheap.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

int CountLevel(int left, int top, int right, int bottom, uint8_t level) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) count += ImageFrame[512 * y + x] == level;
  return count;
}

TEST_F(ObjectsTest, FillCountsThePixelsOfTheOtherCheckerboardColour) {
  struct {
    int width, height, counted;
  } const cases[] = {{10, 10, 50}, {7, 7, 24}, {8, 3, 12}, {20, 4, 40}, {1, 10, 5}};
  MinObj = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Block(1, 1, 62, 62, 128);
    Block(20, 21, 19 + c.width, 20 + c.height);
    FoundCount = 0;
    EXPECT_EQ(TraceAndFill(20, 21), 0);
    ASSERT_EQ(FoundCount, 1);
    EXPECT_EQ(Row(0)[2], 2 * c.counted);
    EXPECT_EQ(CountLevel(0, 0, 63, 63, 255), c.width * c.height);
  }
}

TEST_F(ObjectsTest, FillFollowsFourConnectedPathsOnly) {
  MinObj = 1;
  // A spiral that turns back on itself, and a square touching it only at a corner.
  Block(10, 10, 40, 10);
  Block(40, 10, 40, 40);
  Block(12, 40, 40, 40);
  Block(12, 14, 12, 40);
  Block(12, 14, 36, 14);
  Block(36, 14, 36, 36);
  Block(41, 41, 45, 45);
  EXPECT_EQ(TraceAndFill(10, 10), 0);
  EXPECT_EQ(CountLevel(10, 10, 40, 40, 0), 0);
  EXPECT_EQ(CountLevel(41, 41, 45, 45, 0), 25);
}

TEST_F(ObjectsTest, ObjectsOfFewerThanTwoCountedPixelsAreNotRecorded) {
  MinObj = 1;
  for (int width : {1, 2}) {
    Block(20, 21, 19 + width, 21);
    EXPECT_EQ(TraceAndFill(20, 21), 0);
    EXPECT_EQ(FoundCount, 0);
    EXPECT_EQ(CountLevel(20, 21, 19 + width, 21, 255), width);
  }
}

// Capacities from one byte up, odd and even: the path of a 40 × 40 square runs far deeper than
// the small stacks and goes through the swap file, whose stale copy is gone afterwards.
TEST_F(ObjectsTest, SpilledFillsMeasureExactlyAsInMemory) {
  Block(12, 12, 51, 51);
  ASSERT_EQ(TraceAndFill(12, 12), 0);
  const std::vector<float> inMemory = Row(0);
  for (uint16_t capacity : {1, 2, 7, 16, 101}) {
    SCOPED_TRACE(capacity);
    WriteFile("zu.swp", "stale");
    Block(12, 12, 51, 51);
    FoundCount = 0;
    EXPECT_EQ(TraceAndFill(12, 12, capacity), 0);
    EXPECT_EQ(Row(0), inMemory);
    EXPECT_EQ(CountLevel(12, 12, 51, 51, 255), 1600);
    EXPECT_FALSE(fs::exists("zu.swp"));
  }
}

TEST_F(ObjectsTest, SwapFileFailureIsFloodErrorAndRecordsNothing) {
  const std::string here = fs::current_path();
  struct {
    const char* what;
    void (*prepare)();
  } const cases[] = {
      {"directory that cannot be written",
       [] {
         fs::create_directory("gone");
         ASSERT_EQ(chdir("gone"), 0);
         fs::remove("../gone");
       }},
      {"disk full after the file was made", [] { test::LimitFileSize(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chdir(here.c_str()), 0);
    c.prepare();
    Block(12, 12, 51, 51);
    FoundCount = 0;
    QueueKey("Enter");
    EXPECT_EQ(TraceAndFill(12, 12, 16), 0);
    EXPECT_FALSE(InputPending());  // the message box took the key
    EXPECT_EQ(FoundCount, 0);
    EXPECT_FALSE(fs::exists("zu.swp") || fs::is_symlink("zu.swp"));
    EXPECT_EQ(At(12, 12), 255);
  }
  ASSERT_EQ(chdir(here.c_str()), 0);
}

TEST_F(ObjectsTest, FillReportsTheTableFullAtObjNmb) {
  ObjNmb = 2;
  MinObj = 1;
  Block(10, 11, 13, 14);
  Block(20, 11, 23, 14);
  Block(30, 11, 33, 14);
  EXPECT_EQ(TraceAndFill(10, 11), 0);
  EXPECT_EQ(TraceAndFill(20, 11), 1);
  // Already full: nothing more is written, however the caller goes on.
  EXPECT_EQ(TraceAndFill(30, 11), 1);
  EXPECT_EQ(FoundCount, 2);
}

TEST(ObjectTables, ObjNmbAbove2048IsTakenAs2048) {
  ObjNmb = 3000;
  ASSERT_TRUE(AllocObjectTables());
  EXPECT_EQ(LastImageRows, 2048);
  EXPECT_EQ(LastImageLimit(), 2048);
  // A later, smaller ObjNmb limits the table; a larger one cannot pass what was allocated.
  ObjNmb = 10;
  EXPECT_EQ(LastImageLimit(), 10);
}

TEST_F(ObjectsTest, RecolourSetsTheWholeObjectAndNothingElse) {
  struct {
    const char* what;
    uint64_t budget;  // far-heap bytes beyond those in use; 0 for no limit
    unsigned failAllocation;
    uint8_t expected;
  } const cases[] = {
      {"in memory", 0, 0, 253},
      {"through the swap file", 64, 0, 253},
      {"no memory for the stack", 0, 1, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Block(1, 1, 62, 62, 128);
    Block(10, 10, 30, 40, 255);
    Block(31, 41, 35, 45, 255);  // diagonal neighbour
    SetFarHeapBudget(c.budget ? FarHeapInUse() + c.budget : 0);
    FailFarAllocation(c.failAllocation);
    RecolourObject(20, 20, 253);
    SetFarHeapBudget(0);
    FailFarAllocation(0);
    EXPECT_EQ(CountLevel(10, 10, 30, 40, c.expected), 21 * 31);
    EXPECT_EQ(CountLevel(31, 41, 35, 45, 255), 25);
    EXPECT_FALSE(fs::exists("zu.swp"));
  }
}

}  // namespace
}  // namespace zu::test
