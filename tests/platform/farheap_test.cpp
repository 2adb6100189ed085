// The far heap: budget, injected failures, the largest free block, zero-filled memory.
#include <cstdlib>

#include "platform/farheap.h"
#include "zu_test.h"

namespace zu::test {
namespace {

TEST(FarHeap, ABudgetMakesAllocationsFailAndLimitsTheFreeBlock) {
  SetFarHeapBudget(100000);
  EXPECT_EQ(farcoreleft(), 100000u);
  void* a = farmalloc(60000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(farcoreleft(), 40000u);
  EXPECT_EQ(FarHeapInUse(), 60000u);
  // One byte more than the 40000 left is refused, and the refusal costs nothing: the exact fit on
  // the next line still succeeds.
  EXPECT_EQ(farmalloc(40001), nullptr);
  void* b = farmalloc(40000);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(farcoreleft(), 0u);
  farfree(a);
  EXPECT_EQ(farcoreleft(), 60000u);
  farfree(b);
  farfree(nullptr);
  EXPECT_EQ(farcoreleft(), 100000u);
  void* c = farmalloc(20);
  SetFarHeapBudget(10);  // less than is in use: nothing is left, nothing more is handed out
  EXPECT_EQ(farcoreleft(), 0u);
  EXPECT_EQ(farmalloc(1), nullptr);
  farfree(c);
}

// Without a budget the answer is a constant 16777216 bytes, not a remainder, so holding 1 MiB does
// not lower it.
TEST(FarHeap, WithoutABudgetTheFreeBlockIsLargeButSummable) {
  EXPECT_EQ(farcoreleft(), 16u << 20);
  void* block = farmalloc(1u << 20);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(farcoreleft(), 16u << 20);
  farfree(block);
}

TEST(FarHeap, TheNthAllocationFails) {
  FailFarAllocation(3);
  void* first = farmalloc(10);
  void* second = farmalloc(10);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(farmalloc(10), nullptr);
  void* fourth = farmalloc(10);
  EXPECT_NE(fourth, nullptr);  // only the one
  // Three blocks of 10 bytes are held; the refused third request is not counted.
  EXPECT_EQ(FarHeapInUse(), 30u);
  FailFarAllocation(1);
  // Were the 0 not to cancel the pending failure, the very next request, the fifth, would return
  // null.
  FailFarAllocation(0);  // switched off again
  void* fifth = farmalloc(10);
  EXPECT_NE(fifth, nullptr);
  for (void* p : {first, second, fourth, fifth}) farfree(p);
}

TEST(FarHeap, BlocksComeZeroFilled) {
  for (int round = 0; round < 3; ++round) {
    auto* block = static_cast<uint8_t*>(farmalloc(4096));
    ASSERT_NE(block, nullptr);
    int nonZero = 0;
    for (int i = 0; i < 4096; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0);
    // Dirty the block before freeing it, so that a later round handed the same memory would see
    // 0xEE if it were not cleared.
    for (int i = 0; i < 4096; ++i) block[i] = 0xEE;
    farfree(block);
  }
}

TEST(FarHeap, TheEnvironmentSetsTheBudgetAtStartUp) {
  setenv("ZU_FARHEAP", "300000", 1);
  EXPECT_EQ(farcoreleft(), 300000u);
  EXPECT_EQ(farmalloc(300001), nullptr);
}

// A budget of "0" is a real limit, unlike an unset variable, which leaves 16 MiB free.
TEST(FarHeap, AnEnvironmentBudgetOfNothingLeavesNoMemory) {
  setenv("ZU_FARHEAP", "0", 1);
  EXPECT_EQ(farcoreleft(), 0u);
  EXPECT_EQ(farmalloc(1), nullptr);
}

// The budget is read once per process, so each text is its own test.
class MalformedBudget : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedBudget, IsReportedAndIgnored) {
  // Both the variable and the capture must be in place before farcoreleft(), the first far heap
  // call, which reads the text and reports it.
  setenv("ZU_FARHEAP", GetParam(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(farcoreleft(), 16u << 20);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ZU_FARHEAP"), std::string::npos);
}

// strtoul alone would take the signs and the leading space, and would read "12k" as 12.
INSTANTIATE_TEST_SUITE_P(FarHeap, MalformedBudget,
                         ::testing::Values("lots", "-5", " -5", "+5", "12k"));

}  // namespace
}  // namespace zu::test
