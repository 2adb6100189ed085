// Packets between IPX sockets over UDP: the header as it travels, broadcasts, event routines at
// poll points, and two processes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "child_process.h"
#include "ipx_fixture.h"
#include "platform/keyboard.h"

namespace zu::test {
namespace {

using IpxExchange = IpxTest;

TEST_F(IpxExchange, APacketArrivesWithTheHeaderTheDriverFilledIn) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_EQ(IpxOpenSocket(theirs), kIpxDone);
  IpxBuffers listen, send;
  PostTestListen(listen, theirs, 100);
  PostTestSend(send, mine, kLoopbackNode, theirs, "CLIENT data");
  ASSERT_TRUE(AwaitCompletion(send.block));
  EXPECT_EQ(send.block.completionCode, kIpxDone);
  ASSERT_TRUE(AwaitCompletion(listen.block));
  EXPECT_EQ(listen.block.completionCode, kIpxDone);
  EXPECT_EQ(listen.Data(11), "CLIENT data");

  std::vector<uint8_t> got(kHeaderBytes);
  std::memcpy(got.data(), &listen.header, kHeaderBytes);
  std::vector<uint8_t> expected = {
      0xFF, 0xFF,                                // no checksum
      0, 41,                                     // length: header and data
      0,    kIpxPacketType,                      // transport control, packet type
      0,    0,    0,    0,   127, 0, 0, 1, 0, 0, // destination network and node
      static_cast<uint8_t>(theirs >> 8), static_cast<uint8_t>(theirs),
      0,    0,    0,    0,   127, 0, 0, 1, 0, 0,  // source network and node
      static_cast<uint8_t>(mine >> 8), static_cast<uint8_t>(mine)};
  EXPECT_EQ(got, expected);
  // The sender's copy of the header holds what the driver filled in, too.
  EXPECT_EQ(std::memcmp(&send.header, &listen.header, kHeaderBytes), 0);
  EXPECT_EQ(std::memcmp(listen.block.immediateAddress, kLoopbackNode, 6), 0);
}

// What a plain station on `theirs` receives when the driver, with `mine` open, sends `data`
// from the block socket `blockSocket` to `node`; the sender's address in `from`.
std::vector<uint8_t> CatchSend(uint16_t blockSocket, const uint8_t node[6], uint16_t theirs,
                               const std::string& data, sockaddr_in& from) {
  UdpPeer station(theirs);
  IpxBuffers send;
  PostTestSend(send, blockSocket, node, theirs, data);
  EXPECT_TRUE(AwaitCompletion(send.block));
  EXPECT_EQ(send.block.completionCode, kIpxDone);
  std::vector<uint8_t> packet;
  EXPECT_TRUE(station.Receive(packet, 5000, &from));
  return packet;
}

TEST_F(IpxExchange, ABroadcastReachesTheSocketOnTheLoopbackNetwork) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  sockaddr_in from = {};
  std::vector<uint8_t> packet = CatchSend(mine, kEveryNode, theirs, "hello", from);
  ASSERT_EQ(packet.size(), kHeaderBytes + 5);
  EXPECT_EQ(ntohs(from.sin_port), mine);
  EXPECT_EQ(ntohl(from.sin_addr.s_addr), INADDR_LOOPBACK);
  EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 10, packet.begin() + 16),
            std::vector<uint8_t>(kEveryNode, kEveryNode + 6));
}

// The camera server answers from the socket it listens on, with the block's socket set to the
// client's: the packet leaves through the open socket and names the block's.
TEST_F(IpxExchange, ASendFromASocketNotOpenLeavesThroughAnOpenOne) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  sockaddr_in from = {};
  std::vector<uint8_t> packet = CatchSend(theirs, kLoopbackNode, theirs, "reply", from);
  ASSERT_EQ(packet.size(), kHeaderBytes + 5);
  EXPECT_EQ(ntohs(from.sin_port), mine);
  EXPECT_EQ(BigEndianAt(packet, 28), theirs);
}

TEST_F(IpxExchange, WithoutAnOpenSocketNothingTravels) {
  IpxBuffers send, listen;
  PostTestSend(send, mine, kLoopbackNode, theirs, "x");
  PostTestListen(listen, mine, 10);
  ASSERT_TRUE(AwaitCompletion(send.block));
  ASSERT_TRUE(AwaitCompletion(listen.block));
  EXPECT_EQ(send.block.completionCode, kIpxNetworkFailure);
  EXPECT_EQ(listen.block.completionCode, kIpxNetworkFailure);
}

int routineCalls = 0;
uint32_t routineRanAtMs = 0;
void CountCall(EventControlBlock*) {
  ++routineCalls;
  routineRanAtMs = VirtualMs();
}

TEST_F(IpxExchange, EventRoutinesRunOnlyAtPollPoints) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_EQ(IpxOpenSocket(theirs), kIpxDone);
  IpxBuffers listen, send;
  PostTestListen(listen, theirs, 10, CountCall);
  PostTestSend(send, mine, kLoopbackNode, theirs, "ping", CountCall);
  EXPECT_NE(send.block.inUse, 0);  // even a send that has left completes at a poll point
  EXPECT_EQ(routineCalls, 0);
  for (int i = 0; i < 5000 && routineCalls < 2; ++i) kbhit();  // each waits its millisecond
  EXPECT_EQ(routineCalls, 2);
  EXPECT_EQ(listen.block.inUse, 0);
  EXPECT_EQ(send.block.inUse, 0);
}

// The camera server posts its listen again from the listen's own event routine.
IpxBuffers repostedListen;
std::vector<std::string> received;
void Repost(EventControlBlock* block) {
  received.push_back(repostedListen.Data(3));
  if (block->completionCode == kIpxDone) IpxListenForPacket(block);
}

TEST_F(IpxExchange, ARoutineMayPostItsBlockAgain) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  UdpPeer station;
  PostTestListen(repostedListen, mine, 3, Repost);
  // One at a time: a packet that arrives while no listen is posted is lost, as on IPX.
  for (const char* data : {"one", "two", "six"}) {
    size_t before = received.size();
    station.SendTo(mine, LoopbackPacket(station.Port(), mine, data));
    for (int i = 0; i < 5000 && received.size() == before; ++i) IpxRelinquishControl();
  }
  EXPECT_EQ(received, (std::vector<std::string>{"one", "two", "six"}));
  EXPECT_NE(repostedListen.block.inUse, 0);
}

// A routine that reaches a poll point (a key test, say) must not find the next routine running
// inside it.
IpxBuffers outer, inner;
std::vector<std::string> order;
void PollInside(EventControlBlock*) {
  order.push_back("outer begins");
  kbhit();
  order.push_back("outer ends");
}
void NoteInner(EventControlBlock*) { order.push_back("inner"); }

TEST_F(IpxExchange, ARoutineThatReachesAPollPointRunsNoOtherInside) {
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  PostTestListen(outer, mine, 10, PollInside);
  PostTestListen(inner, mine, 10, NoteInner);
  ASSERT_EQ(IpxCancelEvent(&outer.block), kIpxDone);
  ASSERT_EQ(IpxCancelEvent(&inner.block), kIpxDone);
  IpxPoll();
  EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "outer ends", "inner"}));
}

// Two stations on this machine: a broadcast request and a unicast answer to the node it came
// from, between the drivers of two processes.
TEST_F(IpxExchange, TwoProcessesExchangeRequestAndReply) {
  Pipe ready;
  pid_t server = RunInChild([&] {
    if (IpxOpenSocket(theirs) != kIpxDone) return 1;
    IpxBuffers request, reply;
    PostTestListen(request, theirs, 12);
    ready.Signal();
    if (!AwaitCompletion(request.block) || request.block.completionCode != kIpxDone) return 2;
    if (request.Data(6) != "CLIENT") return 3;
    // The server's reply block names the client's socket, which it has not opened.
    PostTestSend(reply, mine, request.block.immediateAddress, mine, "SERVER");
    if (!AwaitCompletion(reply.block) || reply.block.completionCode != kIpxDone) return 4;
    return 0;
  });
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers request, reply;
  PostTestListen(reply, mine, 12);
  ASSERT_TRUE(ready.Await(10000));
  PostTestSend(request, mine, kEveryNode, theirs, "CLIENT");
  ASSERT_TRUE(AwaitCompletion(reply.block, 10000));
  EXPECT_EQ(reply.block.completionCode, kIpxDone);
  EXPECT_EQ(reply.Data(6), "SERVER");
  EXPECT_EQ(std::memcmp(reply.header.sourceNode, kLoopbackNode, 6), 0);
  EXPECT_EQ(WaitForExit(server, 10000), 0);
}

}  // namespace
}  // namespace zu::test
