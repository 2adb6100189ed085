// The far heap over the C heap: the budget, the blocks handed out, the injected failures.
#include "platform/farheap.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace zu {

namespace {

// What farcoreleft reports without a budget: more than any caller asks for, small enough for
// the 32-bit sums callers form with it.
constexpr uint32_t kUnlimitedFree = 16u << 20;
constexpr uint64_t kUnlimited = UINT64_MAX;

struct FarHeap {
  bool budgetChosen = false;
  uint64_t budget = kUnlimited;
  uint64_t inUse = 0;
  unsigned failCountdown = 0;
  std::unordered_map<void*, uint32_t> blocks;
};

// A budget of 0 bytes is taken at its word: nothing is free.
uint64_t BudgetFromEnvironment() {
  const char* text = std::getenv("ZU_FARHEAP");
  if (text == nullptr || *text == 0) return kUnlimited;
  char* end = nullptr;
  unsigned long long bytes = std::strtoull(text, &end, 10);
  // Digits only: strtoull would also take leading blanks and a sign, and wrap a negative.
  if (*end != 0 || !std::isdigit(static_cast<unsigned char>(*text))) {
    std::fprintf(stderr, "zu: ZU_FARHEAP=\"%s\" is not a number of bytes; no budget is set\n", text);
    return kUnlimited;
  }
  return bytes;
}

FarHeap& Heap() {
  // Never destroyed: blocks still handed out at exit (a test that ends inside a dialog) stay
  // known as this heap's, not lost.
  static FarHeap& heap = *new FarHeap;
  if (!heap.budgetChosen) {
    heap.budgetChosen = true;
    heap.budget = BudgetFromEnvironment();
  }
  return heap;
}

}  // namespace

void* farmalloc(uint32_t bytes) {
  FarHeap& heap = Heap();
  if (heap.failCountdown != 0 && --heap.failCountdown == 0) return nullptr;
  if (heap.budget != kUnlimited && heap.inUse + bytes > heap.budget) return nullptr;
  // Zero-filled, so that no caller ever reads a byte nobody wrote.
  void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (block == nullptr) return nullptr;
  heap.blocks.emplace(block, bytes);
  heap.inUse += bytes;
  return block;
}

void farfree(void* block) {
  FarHeap& heap = Heap();
  auto found = heap.blocks.find(block);
  if (found == heap.blocks.end()) return;  // nullptr, or nothing this heap handed out
  heap.inUse -= found->second;
  heap.blocks.erase(found);
  std::free(block);
}

uint32_t farcoreleft() {
  const FarHeap& heap = Heap();
  if (heap.budget == kUnlimited) return kUnlimitedFree;
  if (heap.inUse >= heap.budget) return 0;
  uint64_t left = heap.budget - heap.inUse;
  return left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
}

void SetFarHeapBudget(uint64_t bytes) {
  FarHeap& heap = Heap();
  heap.budget = bytes == 0 ? kUnlimited : bytes;
}

void FailFarAllocation(unsigned n) { Heap().failCountdown = n; }

uint64_t FarHeapInUse() { return Heap().inUse; }

}  // namespace zu
