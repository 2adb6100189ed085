// The far heap: every large block of the program comes from here. A byte budget decides what the
// largest free block is and when an allocation fails; tests can also fail the N-th allocation.
// Memory is handed out zero-filled.
#pragma once

#include <cstdint>

namespace zu {

// nullptr when the budget or an injected failure says so.
[[nodiscard]] void* farmalloc(uint32_t bytes);
void farfree(void* block);        // nullptr is ignored
uint32_t farcoreleft();           // the largest block an allocation could get now

// Budget in bytes; 0 means unlimited. ZU_FARHEAP sets it at start-up (there 0 leaves nothing).
void SetFarHeapBudget(uint64_t bytes);
// The N-th allocation from now (1 = the next one) fails; 0 switches this off.
void FailFarAllocation(unsigned n);
uint64_t FarHeapInUse();

}  // namespace zu
