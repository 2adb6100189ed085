// The swap file as data from the disk, and fills of any shape through a small stack.
// Input: the block size, the number of blocks, the blocks, a counted run of damage (pairs of
// an offset and a byte; offset 255 cuts the file short instead), the fill's stack capacity,
// then the object: a 32 × 32 window, one bit a pixel.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "objects/features.h"
#include "objects/fill.h"
#include "objects/objectdata.h"
#include "objects/segment.h"
#include "objects/swapfile.h"
#include "services/imageframe.h"
#include "services/settings.h"
#include "services/workwindow.h"

namespace {

constexpr int kSide = 32;  // the window's inside; its border is the background
constexpr uint8_t kObject = 0, kBackground = 128, kFilled = 255;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

std::string SwapFileBytes() {
  std::string bytes;
  const int file = open("zu.swp", O_RDONLY);
  Check(file >= 0);
  char buffer[4096];
  for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  close(file);
  return bytes;
}

void Damage(const std::string& damage, off_t length) {
  const int file = open("zu.swp", O_RDWR);
  Check(file >= 0);
  for (std::size_t i = 0; i + 1 < damage.size(); i += 2) {
    const uint8_t offset = static_cast<uint8_t>(damage[i]);
    if (offset == 255)
      Check(ftruncate(file, static_cast<uint8_t>(damage[i + 1]) % length) == 0);
    else
      Check(pwrite(file, &damage[i + 1], 1, offset % length) == 1);
  }
  close(file);
}

// Blocks pushed, the file damaged, the blocks taken back: a block comes back only as it was
// written, and a block changed in the file is refused.
void ReadBackDamagedBlocks(zu::fuzz::Parts& parts) {
  const uint16_t capacity = 1 + parts.Byte() % 64;
  const int count = 1 + parts.Byte() % 8;
  std::string pushed = parts.Bytes(static_cast<std::size_t>(capacity) * count);
  pushed.resize(static_cast<std::size_t>(capacity) * count);
  for (int b = 0; b < count; ++b)
    Check(zu::PushStackBlock(reinterpret_cast<uint8_t*>(&pushed[b * capacity]), capacity) == 0);
  Damage(parts.Counted(), static_cast<off_t>(pushed.size()));
  const std::string inFile = SwapFileBytes();
  std::vector<uint8_t> stack(capacity);
  for (int b = count - 1; b >= 0; --b) {
    const std::string written = pushed.substr(b * capacity, capacity);
    const bool intact = inFile.size() >= (b + 1) * std::size_t{capacity} &&
                        inFile.compare(b * capacity, capacity, written) == 0;
    const int16_t taken = zu::PopStackBlock(stack.data(), capacity);
    Check(taken == (intact ? 1 : -1));
    if (taken != 1) break;
    Check(std::memcmp(stack.data(), written.data(), capacity) == 0);
  }
  zu::CloseSwapFile();
  struct stat left;
  Check(lstat("zu.swp", &left) != 0);
}

uint8_t& Pixel(int x, int y) { return zu::ImageFrame[zu::kFrameSize * y + x]; }

// The pixels 4-connected to the seed through object pixels.
std::vector<bool> Component(int seedX, int seedY) {
  std::vector<bool> in((kSide + 2) * (kSide + 2));
  std::vector<std::pair<int, int>> open = {{seedX, seedY}};
  in[seedY * (kSide + 2) + seedX] = true;
  while (!open.empty()) {
    const auto [x, y] = open.back();
    open.pop_back();
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (Pixel(nx, ny) == kObject && !in[ny * (kSide + 2) + nx]) {
        in[ny * (kSide + 2) + nx] = true;
        open.push_back({nx, ny});
      }
    }
  }
  return in;
}

// The fill of the first object pixel sets exactly its object, however small the stack.
void FillThroughTheSwapFile(zu::fuzz::Parts& parts) {
  const uint16_t capacity = 1 + parts.Byte() % 16;
  const std::string bits = parts.Bytes(kSide * kSide / 8);
  int seedX = -1, seedY = -1;
  for (int y = 0; y < kSide + 2; ++y)
    for (int x = 0; x < kSide + 2; ++x) {
      const int i = (y - 1) * kSide + (x - 1);
      const bool inside = x >= 1 && x <= kSide && y >= 1 && y <= kSide;
      const bool set = inside && std::size_t(i / 8) < bits.size() && (bits[i / 8] >> (i % 8)) & 1;
      Pixel(x, y) = set ? kObject : kBackground;
      if (set && seedX < 0) seedX = x, seedY = y;
    }
  if (seedX < 0) return;
  const std::vector<bool> object = Component(seedX, seedY);
  std::vector<uint8_t> before;
  for (int y = 0; y < kSide + 2; ++y)
    for (int x = 0; x < kSide + 2; ++x) before.push_back(Pixel(x, y));
  zu::ContourPoints[0] = static_cast<int16_t>(seedX);
  zu::ContourPoints[1] = static_cast<int16_t>(seedY);
  zu::ContourPointCount = 2;
  zu::FoundCount = 0;
  std::vector<uint8_t> stack(capacity);
  zu::FillObject(stack.data(), capacity);
  for (int y = 0; y < kSide + 2; ++y)
    for (int x = 0; x < kSide + 2; ++x) {
      const int i = y * (kSide + 2) + x;
      Check(Pixel(x, y) == (object[i] ? kFilled : before[i]));
    }
  struct stat left;
  Check(lstat("zu.swp", &left) != 0);
}

}  // namespace

void zu::fuzz::PrepareTarget() {
  WorkWindow = {0, 0, kSide + 1, kSide + 1};
  BgrLvl = kBackground;
  MinObj = 1;
  if (!AllocObjectTables() || !AllocContourPoints()) __builtin_trap();
  SetStepWeights();
  TablesReady = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zu::fuzz::Parts parts(data, size);
  zu::fuzz::TypeKeys("");
  ReadBackDamagedBlocks(parts);
  FillThroughTheSwapFile(parts);
  return 0;
}
