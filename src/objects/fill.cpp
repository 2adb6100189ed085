// The depth-first fills: an explicit stack of direction bytes, the pixels themselves as the
// visited marks, and the swap file for a path longer than the stack.
#include "objects/fill.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "objects/features.h"
#include "objects/objectdata.h"
#include "objects/swapfile.h"
#include "platform/cp866.h"
#include "platform/farheap.h"
#include "platform/ipx.h"
#include "services/imageframe.h"
#include "services/messagebox.h"

namespace zu {

namespace {

// Directions in the order they are tried (right, down, left, up), the byte each leaves on the
// stack and in the swap file, and its step in the frame.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};
constexpr int kOffset[4] = {1, kFrameSize, -1, -kFrameSize};
constexpr uint8_t kCode[4] = {1, 32, 255, 224};

constexpr uint8_t kNoDirection = 4;
constexpr std::array<uint8_t, 256> kDirectionOfCode = [] {
  std::array<uint8_t, 256> direction{};
  direction.fill(kNoDirection);
  for (uint8_t d = 0; d < 4; ++d) direction[kCode[d]] = d;
  return direction;
}();

constexpr uint32_t kLargestStackBlock = 65551;
constexpr uint32_t kStackAlignment = 16;
// RecolourObject does not ask for the command's 100 bytes, only for a stack of one byte.
constexpr uint32_t kLeastFreeForRecolour = kStackAlignment + 1;

void AddToSums(MomentSums& sums, uint64_t x, uint64_t y) {
  sums.n += 1;
  sums.sx += x;
  sums.sxx += x * x;
  sums.sy += y;
  sums.syy += y * y;
  sums.sxy += x * y;
}

// The first direction from `first` on whose neighbour of `pixel` (at x, y) has the level, or 4.
// What lies beyond the frame's edge never has it, should the window's border have been painted
// over.
int NextDirection(const uint8_t* pixel, int x, int y, uint8_t level, int first) {
  switch (first) {
    case 0:
      if (x < kFrameSize - 1 && pixel[1] == level) return 0;
      [[fallthrough]];
    case 1:
      if (y < kFrameSize - 1 && pixel[kFrameSize] == level) return 1;
      [[fallthrough]];
    case 2:
      if (x > 0 && pixel[-1] == level) return 2;
      [[fallthrough]];
    case 3:
      if (y > 0 && pixel[-kFrameSize] == level) return 3;
      [[fallthrough]];
    default:
      return 4;
  }
}

// The rectangle the fill has reached; every pixel of its path lies inside.
struct Reach {
  int left, top, right, bottom;
  void Add(int x, int y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Steps back from (x, y) by the direction byte that entered it. The byte may have come back
// from the swap file, so it is taken only when it names a direction and leads to a pixel of the
// path: inside what the fill reached, and already set to the fill's value.
bool StepBack(uint8_t code, uint8_t value, const Reach& reach, int& x, int& y, int& d) {
  d = kDirectionOfCode[code];
  if (d == kNoDirection) return false;
  const int px = x - kDx[d], py = y - kDy[d];
  if (!reach.Holds(px, py) || ImageFrame[kFrameSize * py + px] != value) return false;
  x = px;
  y = py;
  return true;
}

// Sets the 4-connected region of the seed's level to value, depth first. With sums, the
// pixels whose checkerboard colour is not the seed's are summed: since every step changes the
// colour, they are those at an odd depth of the path, whatever the stack's capacity and
// however much of the path lay in the swap file.
// False when the swap file failed or gave back what was not written; "Flood error" has then
// been shown.
bool Flood(int x, int y, uint8_t value, uint8_t* stack, uint16_t capacity, MomentSums* sums) {
  uint8_t* pixel = ImageFrame + kFrameSize * y + x;
  const uint8_t level = *pixel;
  if (level == value) return true;
  *pixel = value;
  const int seedColour = (x + y) & 1;
  Reach reach{x, y, x, y};
  uint32_t depth = 0;
  bool ok = true;
  int direction = 0;
  uint32_t steps = 0;
  while (ok) {
    IpxWorkStep(steps);
    direction = NextDirection(pixel, x, y, level, direction);
    if (direction < 4) {
      pixel += kOffset[direction];
      x += kDx[direction];
      y += kDy[direction];
      reach.Add(x, y);
      *pixel = value;
      stack[depth++] = kCode[direction];
      if (sums && ((x + y) & 1) != seedColour) AddToSums(*sums, x, y);
      if (depth == capacity) {
        ok = PushStackBlock(stack, capacity) == 0;
        depth = 0;
      }
      direction = 0;
      continue;
    }
    if (depth == 0) {
      int16_t taken = PopStackBlock(stack, capacity);
      if (taken <= 0) {
        ok = taken == 0;
        break;
      }
      depth = capacity;
    }
    if (!StepBack(stack[--depth], value, reach, x, y, direction)) {
      ok = false;
      break;
    }
    pixel -= kOffset[direction];
    ++direction;
  }
  CloseSwapFile();
  if (!ok) MessageBox("Flood error"_cp);
  return ok;
}

}  // namespace

bool TakeFillStack(uint32_t leastFree, void*& block, uint8_t*& stack, uint16_t& capacity) {
  uint32_t bytes = std::min(farcoreleft(), kLargestStackBlock);
  block = bytes >= leastFree ? farmalloc(bytes) : nullptr;
  if (!block) return false;
  uintptr_t start = reinterpret_cast<uintptr_t>(block);
  stack = static_cast<uint8_t*>(block) + (-start & (kStackAlignment - 1));
  capacity = static_cast<uint16_t>(bytes - kStackAlignment);
  return true;
}

int16_t FillObject(uint8_t* stack, uint16_t capacity) {
  MomentSums sums{};
  if (!Flood(ContourPoints[0], ContourPoints[1], 255, stack, capacity, &sums) || sums.n < 2)
    return 0;
  int16_t limit = LastImageLimit();
  if (FoundCount >= limit) return 1;
  float row[7];
  MeasureObject(sums, ContourPoints, ContourPointCount / 2, row);
  for (int column = 0; column < 7; ++column) LastImageTable[column][FoundCount] = row[column];
  ++FoundCount;
  return FoundCount >= limit;
}

void RecolourObject(int16_t x, int16_t y, uint8_t value) {
  if (ImageFrame[kFrameSize * y + x] == value) return;
  void* block;
  uint8_t* stack;
  uint16_t capacity;
  if (!TakeFillStack(kLeastFreeForRecolour, block, stack, capacity)) return;
  Flood(x, y, value, stack, capacity, nullptr);
  farfree(block);
}

}  // namespace zu
