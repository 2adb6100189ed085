// The swap file "zu.swp": whole fill-stack blocks, bottom of the stack first, for the part of a
// fill path that does not fit in memory. It lives only while one fill runs.
#include "objects/swapfile.h"
//
// What comes back from the disk is not trusted: another process may write the file during a
// fill, or the disk may fail, and a wrong direction byte would lead the fill anywhere. Each
// block's checksum stays in memory until the block is taken back, and a block that does not
// match, or comes back short, is unreadable.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <vector>

#include "platform/newfiles.h"

namespace zu {

namespace {

constexpr const char* kSwapName = "zu.swp";

int swapFile = -1;
bool createFailed = false;  // a fill tries to create the file only once
off_t swapTop = 0;  // the top of the stack: the next write goes here, whatever the file's length
std::vector<uint32_t> blockSums;  // one per block in the file, bottom first

// Which file is ours, so that only that one is removed by its name: a name changed under us
// belongs to someone else. Kept where a signal handler can read it.
volatile dev_t swapDevice = 0;
volatile ino_t swapInode = 0;
volatile sig_atomic_t swapNamed = 0;

// The signals that end the program while a fill runs; the file goes with it.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
struct sigaction previousActions[std::size(kEndingSignals)];

// CRC-32 (the reflected polynomial 0xEDB88320, as zlib and PNG use it), computed here because
// the page's build has no zlib.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t Checksum(const uint8_t* block, uint16_t capacity) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint16_t i = 0; i < capacity; ++i) crc = kCrcTable[(crc ^ block[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Only the calls a signal handler may make.
void RemoveOurName() {
  struct stat named;
  if (swapNamed && lstat(kSwapName, &named) == 0 && named.st_dev == swapDevice &&
      named.st_ino == swapInode)
    unlink(kSwapName);
  swapNamed = 0;
}

void RemoveAndEnd(int signal) {
  RemoveOurName();
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  raise(signal);  // delivered when the handler returns, to what was there before
}

void CatchEndingSignals() {
  struct sigaction action = {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // A signal the program was told to ignore stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void ReleaseEndingSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (previousActions[i].sa_handler != SIG_IGN)
      sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

// The file is made new: a stale one (left by a run that was killed) or a link planted under the
// name is removed as a name, never written through. Should someone plant one again before the
// create, the create fails and the fill ends as when the disk refuses the file.
int CreateSwapFile() {
  unlink(kSwapName);
  const int file = CreateExclusiveFile(kSwapName);
  if (file < 0) return -1;
  struct stat made;
  if (fstat(file, &made) != 0) {
    close(file);
    unlink(kSwapName);
    return -1;
  }
  swapDevice = made.st_dev;
  swapInode = made.st_ino;
  swapNamed = 1;
  CatchEndingSignals();
  return file;
}

bool WriteBlock(const uint8_t* stack, uint16_t capacity) {
  for (uint16_t done = 0; done < capacity;) {
    const ssize_t put = pwrite(swapFile, stack + done, capacity - done, swapTop + done);
    if (put <= 0) return false;
    done += static_cast<uint16_t>(put);
  }
  return true;
}

bool ReadBlock(uint8_t* stack, uint16_t capacity) {
  for (uint16_t done = 0; done < capacity;) {
    const ssize_t got = pread(swapFile, stack + done, capacity - done, swapTop + done);
    if (got <= 0) return false;
    done += static_cast<uint16_t>(got);
  }
  return true;
}

}  // namespace

int16_t PushStackBlock(uint8_t* stack, uint16_t capacity) {
  if (swapFile < 0 && !createFailed) {
    swapFile = CreateSwapFile();
    createFailed = swapFile < 0;
  }
  if (swapFile < 0 || !WriteBlock(stack, capacity)) return 1;
  blockSums.push_back(Checksum(stack, capacity));
  swapTop += capacity;
  return 0;
}

int16_t PopStackBlock(uint8_t* stack, uint16_t capacity) {
  if (swapFile < 0 || swapTop == 0) return 0;
  swapTop -= capacity;
  const uint32_t written = blockSums.back();
  blockSums.pop_back();
  return ReadBlock(stack, capacity) && Checksum(stack, capacity) == written ? 1 : -1;
}

void CloseSwapFile() {
  if (swapFile >= 0) {
    RemoveOurName();
    ReleaseEndingSignals();
    close(swapFile);
  }
  swapFile = -1;
  createFailed = false;
  swapTop = 0;
  blockSums.clear();
}

}  // namespace zu
