// A datagram's arrival against the moment a listen was posted, with the real-time clock set
// back in between.
#include "platform/ipx_arrival.h"

#include <gtest/gtest.h>

namespace zu::ipx {
namespace {

constexpr int64_t kSecond = 1000000000;
// Far longer than the two clocks take to read: the readings of how far they stand apart vary by
// that much.
constexpr int64_t kMoment = kSecond / 1000;

TEST(IpxArrival, ASetBackClockMovesThePostingMomentBackAsFar) {
  const PostingMoment now = MomentNow();
  // As if the clock had been set back by a second since the listen was posted.
  const PostingMoment beforeSetBack = {now.realNs, now.aheadNs + kSecond};
  struct Case {
    const char* what;
    int64_t arrival;
    PostingMoment posted;
    bool before;
  } cases[] = {
      {"a moment before", now.realNs - kMoment, now, true},
      {"a moment after", now.realNs + kMoment, now, false},
      {"without a stamp", 0, now, false},
      {"after a set-back, half a second on the new clock", now.realNs - kSecond / 2, beforeSetBack,
       false},
      {"after a set-back, before the moment moved back", now.realNs - 2 * kSecond, beforeSetBack,
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(ArrivedBefore(c.arrival, c.posted), c.before) << c.what;
}

}  // namespace
}  // namespace zu::ipx
