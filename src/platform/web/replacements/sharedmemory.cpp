// A page has no System V shared memory: every segment identifier names no segment, as on a
// machine where it does not exist.
#include "platform/sharedmemory.h"

#include <cerrno>

namespace zu {

bool SharedSegmentSize(int, std::size_t&) {
  errno = EINVAL;
  return false;
}

uint8_t* AttachSharedSegment(int) {
  errno = EINVAL;
  return nullptr;
}

}  // namespace zu
