// When a datagram arrived, against when a listen was posted: the system stamps each datagram
// with its real-time clock as it comes in, and a listen remembers that clock, and how far it
// stood from the steady clock, at the moment it was posted.
#pragma once

#include <sys/socket.h>

#include <cstdint>

namespace zu::ipx {

struct PostingMoment {
  int64_t realNs;   // the real-time clock
  int64_t aheadNs;  // how far the real-time clock stood ahead of the steady one
};

// Asks the system to stamp every datagram that arrives at `fd`: false when it cannot.
bool StampArrivals(int fd);
PostingMoment MomentNow();

// Room for a datagram's stamp in the control data of a read.
inline constexpr size_t kArrivalControlBytes = CMSG_SPACE(sizeof(struct timespec));
// The stamp read with a datagram's control data, in nanoseconds; 0 when it came without one.
int64_t ArrivalStamp(const msghdr& message);

// Whether a datagram stamped `arrival` came before `posted`. A real-time clock set back since
// then moves the moment back as far, so that a datagram that came after it is never taken for
// an earlier one; a datagram without a stamp is taken to have come after.
bool ArrivedBefore(int64_t arrival, const PostingMoment& posted);

}  // namespace zu::ipx
