// The IPX driver through a tunnel server that the test plays: the registration on the wire,
// packets sent whole through the server, forwarded packets checked before a listen gets them,
// echo requests answered, and a station that cannot register.
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "child_process.h"
#include "ipx_fixture.h"
#include "tunnel_relay.h"

namespace zu::test {
namespace {

constexpr uint16_t kTunnelSocket = 2;
constexpr uint8_t kNobody[6] = {};
constexpr uint8_t kElsewhere[6] = {10, 1, 2, 3, 0x12, 0x34};  // another station of the network

class IpxTunnelTest : public IpxTest {
 protected:
  void SetUp() override {
    IpxTest::SetUp();
    setenv("ZU_IPX_SERVER", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZU_IPX_SERVER");
    IpxTest::TearDown();
  }

  // Finds the driver, the test answering its registration as a server would: the station's
  // node is the address and port the registration came from.
  void Join() {
    std::thread answer([this] {
      if (!server.Receive(registration, 5000, &station)) return;
      TunnelNodeOf(station, node);
      server.SendTo(ntohs(station.sin_port),
                    TunnelPacket(node, kTunnelSocket, kNobody, kTunnelSocket));
    });
    joined = IpxDriverPresent();
    answer.join();
  }
  void SendToStation(const std::vector<uint8_t>& packet) {
    server.SendTo(ntohs(station.sin_port), packet);
  }

  UdpPeer server;
  std::vector<uint8_t> registration;
  sockaddr_in station = {};
  uint8_t node[6] = {};
  bool joined = false;
};

TEST_F(IpxTunnelTest, RegistrationIsAnAllZeroHeaderToSocketTwoAndGivesTheNode) {
  Join();
  ASSERT_TRUE(joined);
  std::vector<uint8_t> expected(kHeaderBytes, 0);
  expected[0] = expected[1] = 0xFF;  // no checksum
  expected[3] = 30;                  // the header alone
  expected[17] = expected[29] = kTunnelSocket;
  EXPECT_EQ(registration, expected);
  uint8_t local[6];
  IpxLocalNode(local);
  EXPECT_EQ(std::memcmp(local, node, 6), 0);
  EXPECT_EQ(local[4] << 8 | local[5], ntohs(station.sin_port));
}

// Unicast and broadcast alike go to the server, whole, from the node it assigned.
TEST_F(IpxTunnelTest, EverySendGoesWholeThroughTheServer) {
  Join();
  ASSERT_TRUE(joined);
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  for (const uint8_t* to : {kElsewhere, kEveryNode}) {
    IpxBuffers send;
    PostTestSend(send, mine, to, theirs, "CLIENT data");
    ASSERT_TRUE(AwaitCompletion(send.block));
    EXPECT_EQ(send.block.completionCode, kIpxDone);
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.Receive(got, 5000));
    std::vector<uint8_t> expected = TunnelPacket(to, theirs, node, mine, "CLIENT data");
    expected[5] = kIpxPacketType;
    EXPECT_EQ(got, expected);
  }
}

// Forged or stray packets first, each with its own data; then an honest one. The listen takes
// the honest one, and no other.
TEST_F(IpxTunnelTest, OnlyAPlausibleForwardedPacketReachesTheListen) {
  Join();
  ASSERT_TRUE(joined);
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  IpxBuffers listen;
  PostTestListen(listen, mine, 100);
  struct Case {
    const char* data;
    std::vector<uint8_t> packet;
  };
  std::vector<Case> cases = {
      {"for another node", TunnelPacket(kElsewhere, mine, kElsewhere, theirs, "for another node")},
      {"from this station", TunnelPacket(node, mine, node, theirs, "from this station")},
      {"from everybody", TunnelPacket(node, mine, kEveryNode, theirs, "from everybody")},
      {"socket not open", TunnelPacket(node, theirs, kElsewhere, theirs, "socket not open")},
      {"length too long", TunnelPacket(node, mine, kElsewhere, theirs, "length too long")},
      {"another network", TunnelPacket(node, mine, kElsewhere, theirs, "another network")},
  };
  SetBigEndianAt(cases[4].packet, 2, static_cast<uint16_t>(cases[4].packet.size() + 1));
  cases[5].packet[18] = 7;
  for (const Case& c : cases) SendToStation(c.packet);
  std::vector<uint8_t> header(cases[0].packet.begin(), cases[0].packet.begin() + kHeaderBytes);
  SendToStation(header);  // only a header, yet cut short of its data
  header.resize(kHeaderBytes - 1);
  SendToStation(header);
  {
    UdpPeer impostor;  // not the server: the driver's socket hears only the server
    impostor.SendTo(ntohs(station.sin_port), TunnelPacket(node, mine, kElsewhere, theirs, "x"));
  }
  SendToStation(TunnelPacket(kEveryNode, mine, kElsewhere, theirs, "honest"));
  ASSERT_TRUE(AwaitCompletion(listen.block));
  EXPECT_EQ(listen.block.completionCode, kIpxDone);
  EXPECT_EQ(listen.Data(6), "honest");
  EXPECT_EQ(std::memcmp(listen.block.immediateAddress, kElsewhere, 6), 0);
  EXPECT_EQ(std::memcmp(listen.header.sourceNode, kElsewhere, 6), 0);
}

// Every socket reads the one datagram socket the server talks to: one closed while another
// stays open leaves no trace that keeps a socket opened later from hearing its packets.
TEST_F(IpxTunnelTest, SocketsOpenAndCloseInAnyOrder) {
  Join();
  ASSERT_TRUE(joined);
  constexpr uint16_t kLater = 0x4001;
  ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
  ASSERT_EQ(IpxOpenSocket(theirs), kIpxDone);
  IpxCloseSocket(mine);
  ASSERT_EQ(IpxOpenSocket(kLater), kIpxDone);
  for (uint16_t socket : {theirs, kLater}) {
    IpxBuffers listen;
    PostTestListen(listen, socket, 100);
    const std::string text = "to " + std::to_string(socket);
    SendToStation(TunnelPacket(node, socket, kElsewhere, theirs, text));
    ASSERT_TRUE(AwaitCompletion(listen.block)) << socket;
    EXPECT_EQ(listen.Data(text.size()), text);
  }
}

// The server (or a station) asks every node on socket 2; the answer goes back to the asker,
// whether or not the program has a socket open.
TEST_F(IpxTunnelTest, AnEchoRequestIsAnswered) {
  Join();
  ASSERT_TRUE(joined);
  for (bool socketOpen : {false, true}) {
    if (socketOpen) {
      ASSERT_EQ(IpxOpenSocket(mine), kIpxDone);
    }
    SendToStation(TunnelPacket(kEveryNode, kTunnelSocket, kElsewhere, kTunnelSocket));
    std::vector<uint8_t> answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answer.empty() && std::chrono::steady_clock::now() < end) {
      IpxPoll();
      server.Receive(answer, 10);
    }
    EXPECT_EQ(answer, TunnelPacket(kElsewhere, kTunnelSocket, node, kTunnelSocket))
        << "socket open: " << socketOpen;
  }
}

// Each case in a child of its own, since a station that could not register keeps no IPX for
// the rest of its run: absent, said once on standard error, within the patience.
TEST(IpxTunnelAbsent, AStationThatCannotRegisterHasNoIpx) {
  UdpPeer silent;
  struct Case {
    std::string setting;
    const char* said;
  };
  const Case cases[] = {
      {"127.0.0.1:" + std::to_string(silent.Port()), "no answer to the registration"},
      {"127.0.0.1:70000", "HOST:PORT"},
      {"127.0.0.1:", "HOST:PORT"},
      {"127.0.0.1:" + std::to_string(FreeSocketNumber()), "refuses"},
  };
  for (const Case& c : cases) {
    pid_t child = RunInChild([&c] {
      setenv("ZU_IPX_SERVER", c.setting.c_str(), 1);
      unsetenv("ZU_IPX");
      testing::internal::CaptureStderr();
      const auto start = std::chrono::steady_clock::now();
      const bool present = IpxDriverPresent() || IpxDriverPresent();
      const auto took = std::chrono::steady_clock::now() - start;
      const std::string said = testing::internal::GetCapturedStderr();
      if (present) return 1;
      if (said.find(c.said) == std::string::npos || said.find("IPX is absent") == std::string::npos)
        return 2;
      if (said.find('\n') != said.size() - 1) return 3;  // once
      if (took > std::chrono::milliseconds(4500)) return 4;
      return IpxOpenSocket(0x4000) == kIpxNetworkFailure ? 0 : 5;
    });
    EXPECT_EQ(WaitForExit(child, 10000), 0) << c.setting;
  }
}

}  // namespace
}  // namespace zu::test
