// The swap file "zu.swp": whole fill-stack blocks, bottom of the stack first, for the part of a
// fill path that does not fit in memory. It lives only while one fill runs.
#include "objects/swapfile.h"
//
// What comes back from the disk is not trusted: another process may write the file during a
// fill, or the disk may fail, and a wrong direction byte would lead the fill anywhere. Each
// block's checksum stays in memory until the block is taken back, and a block that does not
// match, or comes back short, is unreadable.

#include <array>
#include <vector>

#include "platform/files.h"
#include "platform/scratchfile.h"

namespace zu {

namespace {

constexpr const char* kSwapName = "zu.swp";

FILE* swapFile = nullptr;
bool createFailed = false;  // a fill tries to create the file only once
int64_t swapTop = 0;  // the top of the stack: the next write goes here, whatever the file's length
std::vector<uint32_t> blockSums;  // one per block in the file, bottom first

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

}  // namespace

int16_t PushStackBlock(uint8_t* stack, uint16_t capacity) {
  if (swapFile == nullptr && !createFailed) {
    swapFile = CreateScratchFile(kSwapName);
    createFailed = swapFile == nullptr;
  }
  if (swapFile == nullptr || !WriteAt(swapFile, stack, capacity, swapTop)) return 1;
  blockSums.push_back(Checksum(stack, capacity));
  swapTop += capacity;
  return 0;
}

int16_t PopStackBlock(uint8_t* stack, uint16_t capacity) {
  if (swapFile == nullptr || swapTop == 0) return 0;
  swapTop -= capacity;
  const uint32_t written = blockSums.back();
  blockSums.pop_back();
  const bool read = ReadAt(swapFile, stack, capacity, swapTop);
  return read && Checksum(stack, capacity) == written ? 1 : -1;
}

void CloseSwapFile() {
  if (swapFile != nullptr) RemoveScratchFile(swapFile);
  swapFile = nullptr;
  createFailed = false;
  swapTop = 0;
  blockSums.clear();
}

}  // namespace zu
