// The swap file as data from the disk: whatever comes back that was not written ends the fill
// with "Flood error", and no swap file outlives its fill.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "objects/swapfile.h"
#include "objects_fixture.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kCapacity = 16;

void Overwrite(int file, off_t at, const std::string& bytes) {
  ASSERT_EQ(pwrite(file, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
}

// Two blocks in the file, damaged in one way, then the top one taken back.
TEST_F(ObjectsTest, ABlockThatIsNotWhatWasWrittenIsUnreadable) {
  struct {
    const char* what;
    void (*damage)(int file);
  } const cases[] = {
      {"bytes that name no direction",
       [](int f) { Overwrite(f, kCapacity, std::string(kCapacity, '\x77')); }},
      {"one direction changed for another", [](int f) { Overwrite(f, kCapacity + 5, "\x20"); }},
      {"a block another fill wrote",
       [](int f) { Overwrite(f, kCapacity, std::string(kCapacity, '\xE0')); }},
      {"a short block", [](int f) { ASSERT_EQ(ftruncate(f, kCapacity + kCapacity / 2), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> stack(kCapacity, 1);
    ASSERT_EQ(PushStackBlock(stack.data(), kCapacity), 0);
    ASSERT_EQ(PushStackBlock(stack.data(), kCapacity), 0);
    const int file = open("zu.swp", O_RDWR);
    ASSERT_GE(file, 0);
    c.damage(file);
    close(file);
    EXPECT_EQ(PopStackBlock(stack.data(), kCapacity), -1);
    CloseSwapFile();
    EXPECT_FALSE(fs::exists("zu.swp"));
  }
}

// Another process writes the bottom block of the swap file while a long fill runs: the fill
// ends with "Flood error" when it takes that block back, and it writes nothing outside the
// object, least of all outside the frame.
TEST_F(ObjectsTest, ASwapFileChangedDuringTheFillEndsItWithFloodError) {
  constexpr std::size_t kGuard = 4096;
  std::vector<uint8_t> memory(kFrameBytes + 2 * kGuard, 0xA5);
  UseExistingFrame(memory.data() + kGuard);
  WorkWindow = {0, 0, 511, 511};
  FreeContourPoints();
  ASSERT_TRUE(AllocContourPoints());
  FillFrame(128);
  Block(1, 1, 510, 510);
  const std::vector<uint8_t> before = memory;

  constexpr uint16_t kSmallStack = 4;
  std::atomic<bool> damaged = false, filled = false;
  std::thread other([&] {
    struct stat swap;
    while (stat("zu.swp", &swap) != 0 || swap.st_size < 2 * kSmallStack) {
      if (filled) return;
      std::this_thread::yield();
    }
    const int file = open("zu.swp", O_RDWR);
    if (file < 0) return;
    damaged = pwrite(file, "\x77", 1, 0) == 1;
    close(file);
  });
  QueueKey("Enter");
  const int result = TraceAndFill(1, 1, kSmallStack);
  filled = true;
  other.join();
  ASSERT_TRUE(damaged);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(InputPending());  // "Flood error" took the key
  EXPECT_EQ(FoundCount, 0);
  EXPECT_FALSE(fs::exists("zu.swp"));
  for (std::size_t i = 0; i < memory.size(); ++i) {
    const long at = static_cast<long>(i) - static_cast<long>(kGuard);
    const bool object = at >= 0 && at < long(kFrameBytes) && at % 512 >= 1 && at % 512 <= 510 &&
                        at / 512 >= 1 && at / 512 <= 510;
    if (!object) {
      ASSERT_EQ(memory[i], before[i]) << "byte " << at << " of the frame";
    }
  }
}

// A link planted as the swap file is removed as a name, never written through.
TEST_F(ObjectsTest, ALinkPlantedAsTheSwapFileIsNotFollowed) {
  fs::create_directory("elsewhere");
  WriteFile("elsewhere/victim", "victim");
  fs::create_symlink("elsewhere/victim", "zu.swp");
  Block(12, 12, 51, 51);
  EXPECT_EQ(TraceAndFill(12, 12, kCapacity), 0);
  EXPECT_EQ(FoundCount, 1);
  EXPECT_EQ(ReadFile("elsewhere/victim"), "victim");
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"elsewhere"});
}

// A signal that ends the program during a fill takes the swap file with it.
TEST_F(ObjectsTest, ASignalThatEndsTheProgramRemovesTheSwapFile) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<uint8_t> stack(kCapacity, 1);
    if (PushStackBlock(stack.data(), kCapacity) != 0 || !fs::exists("zu.swp")) _exit(1);
    raise(SIGTERM);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists("zu.swp"));
}

}  // namespace
}  // namespace zu::test
