// The whole frame goes between the file and the ImageFrame straight through the descriptor, so
// the reader and the writer themselves must carry on where the system broke a transfer off: after
// a signal that came before any byte moved (EINTR), and after a call that moved only part.
#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "services/imageframe.h"
#include "services/workwindow.h"
#include "sources/tiffreader.h"
#include "sources/tiffwriter.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace {

// While set, every other pread or writev is interrupted before it moves a byte, and the others
// move at most kMostBytes: fewer than the header, so that a write stops inside either part.
bool Unsteady = false;
int UnsteadyCalls = 0;
constexpr std::size_t kMostBytes = 61;

bool Interrupted() {
  if (!Unsteady || ++UnsteadyCalls % 2 == 0) return false;
  errno = EINTR;
  return true;
}

}  // namespace

extern "C" ssize_t pread(int descriptor, void* bytes, size_t count, off_t offset) {
  static const auto real =
      reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pread"));
  if (Interrupted()) return -1;
  return real(descriptor, bytes, Unsteady ? std::min(count, kMostBytes) : count, offset);
}

extern "C" ssize_t writev(int descriptor, const iovec* parts, int count) {
  static const auto real =
      reinterpret_cast<ssize_t (*)(int, const iovec*, int)>(dlsym(RTLD_NEXT, "writev"));
  if (!Unsteady) return real(descriptor, parts, count);
  if (Interrupted()) return -1;
  std::vector<iovec> cut(parts, parts + count);
  std::size_t room = kMostBytes;
  for (iovec& part : cut) {
    part.iov_len = std::min(part.iov_len, room);
    room -= part.iov_len;
  }
  return real(descriptor, cut.data(), count);
}

namespace zu {
namespace {

class InterruptedTransferTest : public test::ScreenTest {};

TEST_F(InterruptedTransferTest, WholeFrameArrivesAfterInterruptedAndShortTransfers) {
  for (int y = 0; y < kFrameSize; ++y)
    for (int x = 0; x < kFrameSize; ++x) ImageFrame[y * kFrameSize + x] = test::TestGrey(x, y);
  const std::vector<uint8_t> picture(ImageFrame, ImageFrame + kFrameBytes);
  WorkWindow = {0, 0, 511, 511};
  ASSERT_EQ(WriteTiff("steady.tif"), 0);

  Unsteady = true;
  EXPECT_EQ(WriteTiff("unsteady.tif"), 0);
  test::FillFrame(0);
  EXPECT_EQ(ReadTiff("steady.tif"), 512);
  Unsteady = false;

  EXPECT_TRUE(test::ReadFile("unsteady.tif") == test::ReadFile("steady.tif"));
  EXPECT_EQ(std::memcmp(ImageFrame, picture.data(), kFrameBytes), 0);
}

}  // namespace
}  // namespace zu
