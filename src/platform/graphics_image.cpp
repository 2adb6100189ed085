// getimage, putimage and imagesize: screen rectangles copied to buffers and back.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/graphics.h"
#include "platform/surface.h"

namespace zu {

namespace {

// Orders the corners so that left <= right and top <= bottom; the callers count on it for a width
// and height of at least 1.
void Normalise(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

}  // namespace

// Four bytes of header and one byte a pixel: corners (0, 0) and (9, 4) give 4 + 10 × 5 = 54.
unsigned imagesize(int left, int top, int right, int bottom) {
  Normalise(left, top, right, bottom);
  return 4u + static_cast<unsigned>(right - left + 1) * static_cast<unsigned>(bottom - top + 1);
}

void getimage(int left, int top, int right, int bottom, void* buffer) {
  Normalise(left, top, right, bottom);
  auto* out = static_cast<uint8_t*>(buffer);
  // Both sizes are stored less one; putimage adds the one back.
  uint16_t header[2] = {static_cast<uint16_t>(right - left), static_cast<uint16_t>(bottom - top)};
  std::memcpy(out, header, sizeof header);
  out += sizeof header;
  const long width = long{right} - left + 1;
  // Whole rows are copied; the part of the rectangle off the surface reads as index 0.
  const long firstColumn = left < 0 ? std::min<long>(-long{left}, width) : 0;
  // Columns 600 to 650 have width 51 and min(50, 639 − 600) = 39 here, so 40 pixels are copied and
  // the last 11 are zeroed. A rectangle wholly left of the surface has firstColumn equal to width,
  // which exceeds this and zeroes the row.
  const long lastColumn = std::min<long>(width - 1, kScreenWidth - 1 - long{left});
  for (int y = top; y <= bottom; ++y, out += width) {
    if (y < 0 || y >= kSurfaceHeight || firstColumn > lastColumn) {
      std::memset(out, 0, static_cast<size_t>(width));
      continue;
    }
    if (firstColumn > 0) std::memset(out, 0, static_cast<size_t>(firstColumn));
    std::memcpy(out + firstColumn, &surface::pixels[y][left + firstColumn],
                static_cast<size_t>(lastColumn - firstColumn + 1));
    if (lastColumn < width - 1)
      std::memset(out + lastColumn + 1, 0, static_cast<size_t>(width - 1 - lastColumn));
  }
}

void putimage(int left, int top, const void* buffer, int) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  uint16_t header[2];
  // Copied out instead of read through a cast pointer, since the buffer need not be aligned for
  // 16-bit words.
  std::memcpy(header, in, sizeof header);
  in += sizeof header;
  long width = long{header[0]} + 1, height = long{header[1]} + 1;
  // Only the part of the image that lies on the surface is copied.
  long firstColumn = left < 0 ? -long{left} : 0;
  long lastColumn = width - 1;
  if (left + lastColumn >= kScreenWidth) lastColumn = kScreenWidth - 1 - left;
  if (firstColumn > lastColumn) return;
  // An empty range to start with: when no row lands on the surface, Touch gets top > bottom and
  // marks nothing.
  long firstRow = kSurfaceHeight, lastRow = -1;
  for (long row = 0; row < height; ++row) {
    long y = top + row;
    if (y < 0 || y >= kSurfaceHeight) continue;
    std::memcpy(&surface::pixels[y][left + firstColumn], in + row * width + firstColumn,
                static_cast<size_t>(lastColumn - firstColumn + 1));
    if (firstRow > y) firstRow = y;
    lastRow = y;
  }
  surface::Touch(firstRow, lastRow);
}

}  // namespace zu
