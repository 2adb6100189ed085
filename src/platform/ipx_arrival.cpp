// Datagrams' arrival stamps and listens' posting moments, compared across the two clocks.
#include "platform/ipx_arrival.h"

#include <time.h>

#include <algorithm>

namespace zu::ipx {

namespace {

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

int64_t ClockNs(clockid_t clock) {
  timespec time;
  clock_gettime(clock, &time);
  return Nanoseconds(time);
}

}  // namespace

bool StampArrivals(int fd) {
  int yes = 1;
  return setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &yes, sizeof yes) == 0;
}

PostingMoment MomentNow() {
  int64_t real = ClockNs(CLOCK_REALTIME);
  return {real, real - ClockNs(CLOCK_MONOTONIC)};
}

int64_t ArrivalStamp(const msghdr& message) {
  // The header is const for the reader: the macros walk it without changing it.
  auto& walked = const_cast<msghdr&>(message);
  for (cmsghdr* part = CMSG_FIRSTHDR(&walked); part != nullptr; part = CMSG_NXTHDR(&walked, part))
    if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_TIMESTAMPNS &&
        part->cmsg_len >= CMSG_LEN(sizeof(timespec))) {
      timespec stamp;
      std::copy_n(CMSG_DATA(part), sizeof stamp, reinterpret_cast<unsigned char*>(&stamp));
      return Nanoseconds(stamp);
    }
  return 0;
}

// Most datagrams come after the post by their stamp alone; only the others need the clocks read.
bool ArrivedBefore(int64_t arrival, const PostingMoment& posted) {
  if (arrival == 0 || arrival >= posted.realNs) return false;
  int64_t setBack = std::max<int64_t>(0, posted.aheadNs - MomentNow().aheadNs);
  return arrival < posted.realNs - setBack;
}

}  // namespace zu::ipx
