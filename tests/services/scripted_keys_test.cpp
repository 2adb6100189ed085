// Scripted input keeps pace with a program that peeks at a key and acts on it a pass later.
#include <vector>

#include "services/keys.h"
#include "zu_test.h"

namespace zu {
namespace {

using namespace test;

// The loop of the binarization and contrast commands: take a key when one is there, and
// before the next pass peek again to decide whether to redraw.
std::vector<int16_t> PeekTwiceAndTake(int count) {
  std::vector<int16_t> keys;
  while (static_cast<int>(keys.size()) < count) {
    if (GetKey(kPeekKey) != 0) keys.push_back(GetKey(kTakeKey));
    GetKey(kPeekKey);
  }
  return keys;
}

TEST_F(PlatformTest, KeysQueuedBackToBackReachAProgramThatPeeksTwice) {
  QueueKeys({"Up", "Enter", "Esc"});
  QueueText("Gx");
  EXPECT_EQ(PeekTwiceAndTake(6), (std::vector<int16_t>{0, 72, 13, 27, 'G', 'x'}));
}

}  // namespace
}  // namespace zu
