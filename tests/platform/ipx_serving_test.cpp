// Waits of the program's own that the network goes on through: a wait for a descriptor of its
// own (the camera's next picture) and the work points of its long loops. Both deliver datagrams
// on the program's thread and leave the headless clock where it was.
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>

#include "ipx_fixture.h"
#include "platform/headless/headless_backend.h"

namespace zu::test {
namespace {

using IpxServingWait = IpxTest;
using RealClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A descriptor that becomes readable `ms` from now, as a picture that comes then.
struct Alarm {
  explicit Alarm(int ms) : fd(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)) {
    itimerspec when = {};
    when.it_value.tv_nsec = static_cast<long>(ms) * 1000000;
    timerfd_settime(fd, 0, &when, nullptr);
  }
  ~Alarm() { close(fd); }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;
  int fd;
};

int deliveredCalls = 0;
void NoteDelivery(EventControlBlock*) { ++deliveredCalls; }

long MsSince(RealClock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<milliseconds>(RealClock::now() - start).count());
}

// With or without a socket open, the wait ends when the descriptor is readable and not before,
// or at its deadline; a datagram that comes meanwhile is delivered at once, without ending it.
TEST_F(IpxServingWait, AWaitForADescriptorEndsWhenItIsReadableAndDeliversMeanwhile) {
  struct Case {
    const char* what;
    bool socketOpen;
    int readableMs;  // -1: never
    bool readable;
  };
  const Case cases[] = {
      {"no socket, readable", false, 60, true},
      {"no socket, never readable", false, -1, false},
      {"a socket, readable", true, 60, true},
      {"a socket, never readable", true, -1, false},
  };
  constexpr int kDeadlineMs = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    deliveredCalls = 0;
    IpxBuffers listen;
    UdpPeer station;
    if (c.socketOpen) {
      ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
      ASSERT_TRUE(AwaitArrivalStamps());
      PostTestListen(listen, mine, 4, NoteDelivery);
      station.SendTo(mine, LoopbackPacket(station.Port(), mine, "ping"));
    }
    Alarm alarm(c.readableMs > 0 ? c.readableMs : 60000);
    const uint32_t virtualBefore = VirtualMs();
    const auto start = RealClock::now();
    EXPECT_EQ(IpxDeliverUntilReadable(alarm.fd, start + milliseconds(kDeadlineMs)), c.readable);
    const long took = MsSince(start);
    EXPECT_GE(took, c.readable ? c.readableMs - 1 : kDeadlineMs - 1);
    if (c.readable) {
      EXPECT_LT(took, kDeadlineMs);
    }
    EXPECT_EQ(deliveredCalls, c.socketOpen ? 1 : 0);
    EXPECT_EQ(VirtualMs(), virtualBefore);
    if (c.socketOpen) IpxCloseSocket(mine);
    IpxPoll();  // the listen completes as cancelled, if it did not complete before
  }
}

// A long loop's work point delivers what has arrived while a socket is open; it neither waits
// nor moves the clock, and without a socket it does nothing at all.
TEST_F(IpxServingWait, AWorkPointDeliversWithoutMovingTheClock) {
  deliveredCalls = 0;
  const uint32_t virtualBefore = VirtualMs();
  const uint64_t deliveriesBefore = IpxDeliveries();
  for (int i = 0; i < 1000; ++i) IpxWorkPoint();
  EXPECT_EQ(IpxDeliveries(), deliveriesBefore);

  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_TRUE(AwaitArrivalStamps());
  IpxBuffers listen;
  PostTestListen(listen, mine, 4, NoteDelivery);
  UdpPeer station;
  station.SendTo(mine, LoopbackPacket(station.Port(), mine, "ping"));
  const auto end = RealClock::now() + milliseconds(5000);
  while (deliveredCalls == 0 && RealClock::now() < end) IpxWorkPoint();
  EXPECT_EQ(deliveredCalls, 1);
  EXPECT_EQ(listen.Data(4), "ping");
  EXPECT_EQ(VirtualMs(), virtualBefore);
}

}  // namespace
}  // namespace zu::test
