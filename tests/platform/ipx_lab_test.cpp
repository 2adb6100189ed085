// Two stations of a lab, each in a network namespace of its own joined by a virtual Ethernet
// link: the broadcast as a lab network carries it, and nodes that are real interface addresses.
#include <cstring>

#include "ipx_fixture.h"
#include "lab_network.h"

namespace zu::test {
namespace {

using IpxLab = IpxTest;

constexpr uint16_t kServerSocket = 0x7667;
constexpr uint16_t kClientSocket = 0x7767;
constexpr uint8_t kClientNode[6] = {10, 201, 0, 1, 0, 0};
constexpr uint8_t kServerNode[6] = {10, 201, 0, 2, 0, 0};

bool SameNode(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 6) == 0; }

// Answers one request from the node it came from, to the client's socket, which it has not
// opened; 0 when all was as it should be.
int AnswerOne(Pipe& ready) {
  if (IpxOpenSocket(kServerSocket) != kIpxDone) return 10;
  IpxBuffers request, reply;
  PostTestListen(request, kServerSocket, 12);
  ready.Signal();
  if (!AwaitCompletion(request.block, 10000) || request.block.completionCode != kIpxDone) return 11;
  if (!SameNode(request.block.immediateAddress, kClientNode) ||
      !SameNode(request.header.sourceNode, kClientNode))
    return 12;
  PostTestSend(reply, kClientSocket, request.block.immediateAddress, kClientSocket, "SERVER");
  return AwaitCompletion(reply.block) && reply.block.completionCode == kIpxDone ? 0 : 13;
}

int AskEveryone(Pipe& ready) {
  if (IpxOpenSocket(kClientSocket) != kIpxDone) return 20;
  IpxBuffers request, reply;
  PostTestListen(reply, kClientSocket, 12);
  if (!ready.Await(10000)) return 21;
  PostTestSend(request, kClientSocket, kEveryNode, kServerSocket, "CLIENT");
  if (!AwaitCompletion(reply.block, 10000) || reply.block.completionCode != kIpxDone) return 22;
  if (!SameNode(reply.block.immediateAddress, kServerNode) ||
      !SameNode(reply.header.sourceNode, kServerNode) || reply.Data(6) != "SERVER")
    return 23;
  uint8_t local[6];
  IpxLocalNode(local);
  return SameNode(local, kClientNode) ? 0 : 24;
}

TEST_F(IpxLab, ABroadcastFindsTheOtherStationAndTheAnswerComesBack) {
  for (const char* broadcast : {"", "10.201.0.255"}) {
    SCOPED_TRACE(*broadcast == '\0' ? "the default broadcast" : broadcast);
    LabNetwork lab(2);
    if (!lab.Ready()) GTEST_SKIP() << lab.Why();
    setenv("ZU_IPX_BROADCAST", broadcast, 1);
    Pipe ready;
    pid_t server = RunInChild([&] { return lab.Enter(1) ? AnswerOne(ready) : 1; });
    pid_t client = RunInChild([&] { return lab.Enter(0) ? AskEveryone(ready) : 2; });
    EXPECT_EQ(WaitForExit(client, 20000), 0);
    EXPECT_EQ(WaitForExit(server, 20000), 0);
  }
}

}  // namespace
}  // namespace zu::test
