// How IPX event control blocks end: malformed and oversized packets, packets IPX would never
// hand over, cancelled and closed listens, and stations that cannot be reached.
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>

#include "child_process.h"
#include "ipx_fixture.h"

namespace zu::test {
namespace {

using IpxCompletion = IpxTest;

TEST_F(IpxCompletion, SendsThatAreNoIpxPacketAreMalformed) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  struct Case {
    const char* what;
    uint16_t fragmentCount;
    uint16_t headerBytes;
    uint16_t dataBytes;
    bool dataAddress;
    uint8_t code;
  } cases[] = {
      {"the largest packet", 2, 30, 546, true, kIpxDone},
      {"one byte too many", 2, 30, 547, true, kIpxMalformed},
      {"a header alone", 1, 30, 0, true, kIpxDone},
      {"less than a header", 1, 29, 0, true, kIpxMalformed},
      {"the header split", 2, 20, 10, true, kIpxMalformed},
      {"no fragment", 0, 30, 0, true, kIpxMalformed},
      {"three fragments", 3, 30, 10, true, kIpxMalformed},
      {"data without an address", 2, 30, 10, false, kIpxMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IpxBuffers send;
    PostTestSend(send, mine, kLoopbackNode, theirs, std::string(c.dataBytes, 'x'));
    ASSERT_TRUE(AwaitCompletion(send.block));
    send.block.fragmentCount = c.fragmentCount;
    send.block.fragments[0].size = c.headerBytes;
    if (!c.dataAddress) send.block.fragments[1].address = nullptr;
    IpxSendPacket(&send.block);
    ASSERT_TRUE(AwaitCompletion(send.block));
    EXPECT_EQ(send.block.completionCode, c.code);
  }
}

TEST_F(IpxCompletion, APacketLargerThanTheListenIsMalformedAndWritesNoFurther) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers listen, send;
  std::memset(listen.data, 0xEE, sizeof listen.data);
  PostTestListen(listen, mine, 10);
  PostTestSend(send, mine, kLoopbackNode, mine, "0123456789AB");
  ASSERT_TRUE(AwaitCompletion(listen.block));
  EXPECT_EQ(listen.block.completionCode, kIpxMalformed);
  EXPECT_EQ(listen.Data(10), "0123456789");
  EXPECT_EQ(listen.data[10], 0xEE);

  listen.block.fragments[0].size = kHeaderBytes - 1;  // no room for the header
  IpxListenForPacket(&listen.block);
  ASSERT_TRUE(AwaitCompletion(listen.block));
  EXPECT_EQ(listen.block.completionCode, kIpxMalformed);
}

// Each of these is sent before an honest packet; the listen must get the honest one.
TEST_F(IpxCompletion, PacketsIpxWouldNotHandOverAreDropped) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  UdpPeer station;
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>& packet);
  } cases[] = {
      {"shorter than a header", [](std::vector<uint8_t>& p) { p.resize(kHeaderBytes - 1); }},
      {"a length that is not its size",
       [](std::vector<uint8_t>& p) { SetBigEndianAt(p, 2, static_cast<uint16_t>(p.size() + 1)); }},
      {"a forged source node", [](std::vector<uint8_t>& p) { p[22] = 10; }},
      {"a source node that is no IPv4 station", [](std::vector<uint8_t>& p) { p[27] = 1; }},
      {"from another network", [](std::vector<uint8_t>& p) { p[21] = 1; }},
      {"for another socket",
       [](std::vector<uint8_t>& p) { SetBigEndianAt(p, 16, static_cast<uint16_t>(BigEndianAt(p, 16) + 1)); }},
      {"larger than IPX carries",
       [](std::vector<uint8_t>& p) {
         p.resize(kIpxMaxPacket + 1);
         SetBigEndianAt(p, 2, static_cast<uint16_t>(p.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IpxBuffers listen;
    PostTestListen(listen, mine, 600);
    std::vector<uint8_t> bad = LoopbackPacket(station.Port(), mine, "bad");
    c.spoil(bad);
    station.SendTo(mine, bad);
    station.SendTo(mine, LoopbackPacket(station.Port(), mine, "good"));
    ASSERT_TRUE(AwaitCompletion(listen.block));
    EXPECT_EQ(listen.block.completionCode, kIpxDone);
    EXPECT_EQ(listen.Data(4), "good");
  }
}

// Lost whether a poll point read it before the listen was posted or it still waited in the
// system when the listen came: a late reply must not be taken for the answer to a new request.
TEST_F(IpxCompletion, APacketThatArrivedWithNoListenPostedIsLost) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_TRUE(AwaitArrivalStamps());
  UdpPeer station;
  for (bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "read at a poll point" : "waiting in the system");
    station.SendTo(mine, LoopbackPacket(station.Port(), mine, "lost"));
    pollfd arrived = {IpxWakeDescriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&arrived, 1, 5000), 1);
    if (readFirst) IpxPoll();
    IpxBuffers listen;
    PostTestListen(listen, mine, 10);
    station.SendTo(mine, LoopbackPacket(station.Port(), mine, "kept"));
    ASSERT_TRUE(AwaitCompletion(listen.block));
    EXPECT_EQ(listen.Data(4), "kept");
  }
}

// Two listens posted one after the other, and two packets that came between the posts: the
// second packet found no listen when it came, and the later listen waits for a later one.
TEST_F(IpxCompletion, APacketFillsOnlyAListenPostedBeforeItArrived) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_TRUE(AwaitArrivalStamps());
  UdpPeer station;
  IpxBuffers earlier;
  PostTestListen(earlier, mine, 10);
  for (const char* data : {"one", "two"}) station.SendTo(mine, LoopbackPacket(station.Port(), mine, data));
  IpxBuffers later;
  PostTestListen(later, mine, 10);
  station.SendTo(mine, LoopbackPacket(station.Port(), mine, "six"));
  ASSERT_TRUE(AwaitCompletion(earlier.block));
  ASSERT_TRUE(AwaitCompletion(later.block));
  EXPECT_EQ(earlier.Data(3), "one");
  EXPECT_EQ(later.Data(3), "six");
}

struct RoutineSeen {
  int calls = 0;
  uint8_t code = 0;
  uint8_t inUse = 1;
};
RoutineSeen seen;
void Record(EventControlBlock* block) {
  ++seen.calls;
  seen.code = block->completionCode;
  seen.inUse = block->inUse;
}

TEST_F(IpxCompletion, ACancelledListenCompletesAtTheNextPollPoint) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers listen;
  PostTestListen(listen, mine, 10, Record);
  EXPECT_EQ(IpxCancelEvent(&listen.block), kIpxDone);
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(IpxCancelEvent(&listen.block), kIpxCannotCancel);  // completed, routine pending
  IpxPoll();
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.code, kIpxCancelled);
  EXPECT_EQ(seen.inUse, 0);
  EXPECT_EQ(IpxCancelEvent(&listen.block), kIpxNetworkFailure);  // not in use

  // Cancelled, it takes no packet.
  UdpPeer station;
  station.SendTo(mine, LoopbackPacket(station.Port(), mine, "late"));
  ASSERT_TRUE(IpxDeliverWithin(5000000));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(listen.block.completionCode, kIpxCancelled);
}

TEST_F(IpxCompletion, ASendCannotBeCancelled) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers send;
  PostTestSend(send, mine, kLoopbackNode, theirs, "gone");
  EXPECT_EQ(IpxCancelEvent(&send.block), kIpxCannotCancel);
  IpxPoll();
  EXPECT_EQ(send.block.completionCode, kIpxDone);
}

// A server stopped and started again before a poll point posts its cancelled listens anew:
// they must listen, not end with the stale cancellation.
TEST_F(IpxCompletion, ABlockPostedAgainForgetsItsEarlierOperation) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers listen;
  PostTestListen(listen, mine, 10, Record);
  ASSERT_EQ(IpxCancelEvent(&listen.block), kIpxDone);
  PostTestListen(listen, mine, 10, Record);
  IpxPoll();
  EXPECT_EQ(seen.calls, 0);
  EXPECT_NE(listen.block.inUse, 0);
  UdpPeer station;
  station.SendTo(mine, LoopbackPacket(station.Port(), mine, "fresh"));
  ASSERT_TRUE(AwaitCompletion(listen.block));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.code, kIpxDone);
  EXPECT_EQ(listen.Data(5), "fresh");
}

TEST_F(IpxCompletion, ClosingASocketCancelsItsListens) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_EQ(IpxOpenSocket(theirs), kIpxDone);
  IpxBuffers first, second, other;
  PostTestListen(first, mine, 10, Record);
  PostTestListen(second, mine, 10, Record);
  PostTestListen(other, theirs, 10);
  IpxCloseSocket(mine);
  IpxPoll();
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(first.block.completionCode, kIpxCancelled);
  EXPECT_EQ(second.block.completionCode, kIpxCancelled);
  EXPECT_EQ(first.block.inUse, 0);
  EXPECT_NE(other.block.inUse, 0);
}

TEST_F(IpxCompletion, ANodeThatIsNoIpv4StationIsUndeliverable) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  const uint8_t node[6] = {127, 0, 0, 1, 0, 7};
  IpxBuffers send;
  PostTestSend(send, mine, node, theirs, "x");
  ASSERT_TRUE(AwaitCompletion(send.block));
  EXPECT_EQ(send.block.completionCode, kIpxUndeliverable);
}

TEST_F(IpxCompletion, AnUnreadableBroadcastAddressIsUndeliverable) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  setenv("ZU_IPX_BROADCAST", "the whole lab", 1);
  IpxBuffers send;
  PostTestSend(send, mine, kEveryNode, theirs, "x");
  ASSERT_TRUE(AwaitCompletion(send.block));
  EXPECT_EQ(send.block.completionCode, kIpxUndeliverable);
}

// A network namespace of its own has no route anywhere: what the system cannot route is
// undeliverable, a station as well as the broadcast.
TEST_F(IpxCompletion, AStationWithoutARouteIsUndeliverable) {
  constexpr int kNoNamespace = 77;
  pid_t child = RunInChild([this] {
    if (unshare(CLONE_NEWNET) != 0) return kNoNamespace;
    setenv("ZU_IPX_BROADCAST", "255.255.255.255", 1);
    if (IpxOpenSocket(mine) != kIpxDone) return 1;
    const uint8_t station[6] = {192, 0, 2, 99, 0, 0};
    int code = 0;
    for (const uint8_t* node : {station, kEveryNode}) {
      IpxBuffers send;
      PostTestSend(send, mine, node, theirs, "x");
      if (!AwaitCompletion(send.block)) return 2;
      code = code << 8 | send.block.completionCode;
    }
    return code == (kIpxUndeliverable << 8 | kIpxUndeliverable) ? 0 : 3;
  });
  int result = WaitForExit(child, 10000);
  if (result == kNoNamespace) GTEST_SKIP() << "cannot make a network namespace (needs root)";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace zu::test
