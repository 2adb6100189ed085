// Finding the IPX driver and opening its sockets.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ipx_fixture.h"

namespace zu::test {
namespace {

using IpxSockets = IpxTest;

TEST_F(IpxSockets, OpenTwiceIsRefusedAndCloseFreesThePort) {
  ASSERT_TRUE(IpxDriverPresent());
  EXPECT_FALSE(IpxSocketsOpen());
  // The wake descriptor exists only while a socket is open: -1 before the first open and again
  // after the last close.
  EXPECT_EQ(IpxWakeDescriptor(), -1);
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  EXPECT_TRUE(IpxSocketsOpen());
  EXPECT_GE(IpxWakeDescriptor(), 0);
  EXPECT_EQ(IpxOpenSocket(mine), kIpxNetworkFailure);  // already open
  // The socket is the UDP port of the same number: nobody else can have it now.
  EXPECT_THROW(UdpPeer{mine}, std::runtime_error);
  IpxCloseSocket(mine);
  EXPECT_FALSE(IpxSocketsOpen());
  EXPECT_EQ(IpxWakeDescriptor(), -1);
  // The peer is a temporary that ends with the statement, so the port is free for the last open
  // below.
  EXPECT_NO_THROW(UdpPeer{mine});
  IpxCloseSocket(mine);  // closing a closed socket does nothing
  EXPECT_EQ(IpxOpenSocket(mine), kIpxDone);
}

TEST_F(IpxSockets, APortAnotherProcessHoldsIsUndeliverable) {
  // The peer takes the port first. That refusal is kIpxUndeliverable, while a socket already open
  // in this program gives kIpxNetworkFailure.
  UdpPeer other(mine);
  EXPECT_EQ(IpxOpenSocket(mine), kIpxUndeliverable);
  EXPECT_FALSE(IpxSocketsOpen());
}

TEST_F(IpxSockets, TheSocketTableHoldsTwenty) {
  std::vector<uint16_t> opened;
  // A number may come up twice or be taken meanwhile, so only successful opens count towards the
  // twenty.
  for (int tries = 0; tries < 200 && opened.size() < 20; ++tries) {
    uint16_t number = FreeSocketNumber();
    if (IpxOpenSocket(number) == kIpxDone) opened.push_back(number);
  }
  ASSERT_EQ(opened.size(), 20u);
  // The twenty-first open finds no room in the table; closing one socket makes room for a
  // different number.
  EXPECT_EQ(IpxOpenSocket(FreeSocketNumber()), kIpxUndeliverable);
  IpxCloseSocket(opened.back());
  EXPECT_EQ(IpxOpenSocket(mine), kIpxDone);
}

TEST_F(IpxSockets, SocketZeroIsRefused) { EXPECT_EQ(IpxOpenSocket(0), kIpxUndeliverable); }

TEST_F(IpxSockets, SwitchedOffTheDriverIsAbsent) {
  for (const char* off : {"off", "OFF"}) {
    // A change of the variable takes effect at the next call, without a restart, in both
    // directions.
    setenv("ZU_IPX", off, 1);
    EXPECT_FALSE(IpxDriverPresent()) << off;
    EXPECT_EQ(IpxOpenSocket(mine), kIpxNetworkFailure) << off;
    EXPECT_FALSE(IpxSocketsOpen());
  }
  setenv("ZU_IPX", "on", 1);
  EXPECT_TRUE(IpxDriverPresent());
}

TEST_F(IpxSockets, TheLocalNodeIsTheAddressTowardsTheBroadcast) {
  uint8_t node[6];
  IpxLocalNode(node);
  // Vectors compare the six bytes; bare arrays would compare as pointers.
  EXPECT_EQ(std::vector<uint8_t>(node, node + 6), std::vector<uint8_t>(kLoopbackNode, kLoopbackNode + 6));
}

}  // namespace
}  // namespace zu::test
