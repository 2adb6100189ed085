// The headless clock while an IPX socket is open: never ahead of real time, and its waits
// deliver datagrams as they arrive.
#include <chrono>

#include "ipx_fixture.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"

namespace zu::test {
namespace {

using HeadlessPacing = IpxTest;
using RealClock = std::chrono::steady_clock;

// The cast cuts off the fraction, so the result can be almost 1 ms too small; the bounds below
// allow for that with + 1 or 199 in place of 200.
long RealMsSince(RealClock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(RealClock::now() - start).count());
}

TEST_F(HeadlessPacing, WithASocketOpenTheClockRunsNoFasterThanRealTime) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  RealClock::time_point start = RealClock::now();
  uint32_t virtualStart = VirtualMs();
  for (int i = 0; i < 200; ++i) kbhit();
  delay(150);
  uint32_t passed = VirtualMs() - virtualStart;
  // 200 polls of 1 ms and the delay make about 350 ms. The virtual time is read before the real
  // time, so the real span covers at least as much.
  EXPECT_GE(passed, 340u);
  EXPECT_LE(passed, RealMsSince(start) + 1);

  IpxCloseSocket(mine);
  start = RealClock::now();
  delay(60000);  // virtual again: at once
  EXPECT_LT(RealMsSince(start), 30000);
}

TEST_F(HeadlessPacing, AnIdleRunWithASocketOpenEndsByRealTime) {
  headless::SetIdleMs(200);
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  RealClock::time_point start = RealClock::now();
  uint32_t virtualStart = VirtualMs();
  bool ended = false;
  // The bound on the passes makes the test fail instead of hanging if the input never runs out.
  for (int i = 0; i < 100000 && !ended; ++i) {
    try {
      kbhit();
    } catch (const InputExhausted&) {
      ended = true;
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_GE(VirtualMs() - virtualStart, 100u);
  EXPECT_LE(VirtualMs() - virtualStart, RealMsSince(start) + 1);
}

struct Arrival {
  bool seen = false;
  bool waitPending = false;
};
// Global because an event routine is a plain function that gets just the block and can't carry
// test state.
Arrival arrival;
void NoteArrival(EventControlBlock*) {
  arrival.seen = true;
  // Sampled inside the routine: input still pending at this moment shows that the datagram came
  // while the queued wait or key was outstanding.
  arrival.waitPending = InputPending();
}

// The backend's own waits deliver: the test calls the backend, not the platform's poll point,
// which would deliver after the wait.
void AwaitArrivalAtTheBackend(bool waiting) {
  for (int i = 0; i < 1000 && !arrival.seen; ++i) CurrentBackend().Poll(waiting);
}

TEST_F(HeadlessPacing, AWaitForInputDeliversADatagramBeforeItEnds) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers listen;
  // The listen and the queued wait must both be in place before the peer is signalled: a packet
  // that finds no listen is lost, and waitPending needs something still queued.
  PostTestListen(listen, mine, 10, NoteArrival);
  Pipe go;
  pid_t peer = SendWhenSignalled(go, mine, "wake");
  QueueWait(2000);
  QueueKey("Enter");
  go.Signal();
  AwaitArrivalAtTheBackend(true);
  EXPECT_TRUE(arrival.seen);
  EXPECT_TRUE(arrival.waitPending);
  EXPECT_EQ(listen.Data(4), "wake");
  EXPECT_EQ(WaitForExit(peer, 10000), 0);
  // Delivering the datagram must not use up the key queued behind the wait.
  EXPECT_EQ(getch(), kEnterKey);
}

TEST_F(HeadlessPacing, ADelayTakesRealTimeAndDeliversMeanwhile) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers listen;
  PostTestListen(listen, mine, 10, NoteArrival);
  UdpPeer station;
  // Sent before the delay begins, with no poll point in between, so the routine can only run from
  // the backend's Delay.
  station.SendTo(mine, LoopbackPacket(station.Port(), mine, "during"));
  RealClock::time_point start = RealClock::now();
  CurrentBackend().Delay(200);
  EXPECT_GE(RealMsSince(start), 199);
  EXPECT_TRUE(arrival.seen);
}

}  // namespace
}  // namespace zu::test
