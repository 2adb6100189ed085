// The camera server inside the program, asked by a station the test plays over plain UDP: what
// each request gets back, what gets nothing, and that no request reaches outside the frame.
#include <cstring>
#include <optional>
#include <vector>

#include "netcam_fixture.h"
#include "peer_station.h"
#include "platform/ipx.h"
#include "services/imageframe.h"
#include "sources/netcamera.h"
#include "sources/netcamserver.h"

namespace zu::test {
namespace {

class ServerTest : public NetcamTest {
 protected:
  void SetUp() override {
    NetcamTest::SetUp();
    client.emplace("0.0.0.0", kClientPort);
    frame = PatternFrame(3);
    std::memcpy(ImageFrame, frame.data(), frame.size());
  }
  void TearDown() override {
    if (CameraMode == kNetCameraServer) StopNetCamera();
    NetcamTest::TearDown();
  }

  // Started as the shell starts it; the notice is dismissed by a key.
  void StartServer() {
    CameraMode = kNetCameraServer;
    QueueKey("Enter");
    StartNetCamera();
  }

  std::optional<Datagram> Ask(const std::vector<uint8_t>& request, int timeoutMs = 500) {
    client->Send("127.0.0.1", kServerPort, request);
    return client->ReceivePumping(IpxRelinquishControl, timeoutMs);
  }

  std::vector<uint8_t> frame;
  std::optional<PeerStation> client;  // made once the test is on its own network
};

TEST_F(ServerTest, StartIsAnnouncedAndAConnectionRequestLearnsTheFrameSize) {
  CameraMode = kNetCameraServer;
  RunUntilMessageWaits(StartNetCamera);
  EXPECT_TRUE(MessageOnScreen("Сетевая камера активна"));

  std::optional<Datagram> reply = Ask(ConnectionRequest());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->data.size(), 12u);
  EXPECT_EQ(reply->Tag(), "SERVER");
  EXPECT_EQ(reply->Number(), 262144u);
  EXPECT_EQ(reply->Count(), 0xA5A5);
  EXPECT_EQ(ntohs(reply->from.sin_port), kServerPort);
}

// The count field says how many frame bytes follow: never more than a packet holds, never a
// byte from beyond the frame.
TEST_F(ServerTest, BlockRequestsAreAnsweredWithTheFrameBytesThatExist) {
  struct Case {
    const char* what;
    uint32_t offset;
    uint16_t count, carried;
  };
  const Case cases[] = {
      {"ten bytes", 1000, 10, 10},
      {"a whole block", 262144 - 534, 534, 534},
      {"more than a block", 5000, 600, 534},
      {"the largest count", 7, 0xFFFF, 534},
      {"a range past the end", 262140, 10, 4},
      {"an offset past the end", 262144, 10, 0},
      {"an offset that wraps", 0xFFFFFFF0u, 534, 0},
      {"no bytes", 10, 0, 0},
  };
  StartServer();
  for (const Case& c : cases) {
    std::optional<Datagram> reply = Ask(CameraPacket("CLIENT", c.offset, c.count));
    ASSERT_TRUE(reply) << c.what;
    EXPECT_EQ(reply->data.size(), 546u) << c.what;
    EXPECT_EQ(reply->Tag(), "SERVER") << c.what;
    EXPECT_EQ(reply->Number(), c.offset) << c.what;
    EXPECT_EQ(reply->Count(), c.carried) << c.what;
    if (reply->data.size() != 546u || c.carried == 0) continue;
    EXPECT_TRUE(std::equal(reply->data.begin() + 12, reply->data.begin() + 12 + c.carried,
                           frame.begin() + c.offset))
        << c.what;
  }
  EXPECT_EQ(std::memcmp(ImageFrame, frame.data(), frame.size()), 0);
}

TEST_F(ServerTest, PacketsThatAreNoRequestGetNoAnswerAndTheSlotsListenOn) {
  StartServer();
  const std::vector<std::vector<uint8_t>> strays = {
      CameraPacket("SERVER", 0, 10),          // another server's reply
      CameraPacket("client", 0, 10),          // the tag is matched letter by letter
      CameraPacket("CLIENT", 0, 10, 534, 0xEE),  // longer than a request: the listen fails
      {},                                     // a bare header
  };
  for (const auto& stray : strays) EXPECT_FALSE(Ask(stray, 200));
  // Each slot has failed or ignored at least one packet; all of them still answer.
  for (int i = 0; i < 2 * kServerSlots; ++i) EXPECT_TRUE(Ask(CameraPacket("CLIENT", 0, 4))) << i;
  EXPECT_EQ(std::memcmp(ImageFrame, frame.data(), frame.size()), 0);
}

// Three slots: three requests sent at once are all answered.
TEST_F(ServerTest, ThreeRequestsAtOnceAreAllAnswered) {
  StartServer();
  for (uint32_t k = 0; k < 3; ++k) client->Send("127.0.0.1", kServerPort, CameraPacket("CLIENT", 534 * k, 534));
  std::vector<uint32_t> offsets;
  for (int k = 0; k < 3; ++k)
    if (auto reply = client->ReceivePumping(IpxRelinquishControl, 500)) offsets.push_back(reply->Number());
  std::sort(offsets.begin(), offsets.end());
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 534, 1068}));
}

// Stopping cancels the listens; none is posted again on the closed socket, which is free for
// the next start.
TEST_F(ServerTest, StoppedServerAnswersNothingAndStartsAgain) {
  StartServer();
  ASSERT_TRUE(Ask(ConnectionRequest()));
  StopNetCamera();
  for (int i = 0; i < 20; ++i) IpxRelinquishControl();
  for (const ServerSlot& slot : ServerSlots) {
    EXPECT_EQ(slot.listen.inUse, 0);
    EXPECT_EQ(slot.send.inUse, 0);
  }
  EXPECT_FALSE(IpxSocketsOpen());
  EXPECT_FALSE(Ask(ConnectionRequest(), 200));

  StartServer();
  EXPECT_EQ(CameraMode, kNetCameraServer);
  EXPECT_TRUE(Ask(ConnectionRequest()));
}

TEST_F(ServerTest, WithoutIpxTheStationGivesUpItsRole) {
  setenv("ZU_IPX", "off", 1);
  CameraMode = kNetCameraServer;
  RunUntilMessageWaits(StartNetCamera);
  EXPECT_TRUE(MessageOnScreen("IPX не найден"));
  EXPECT_EQ(CameraMode, kNoNetCamera);
}

TEST_F(ServerTest, TakenPortIsNoFreeSocket) {
  PeerStation squatter("0.0.0.0", kServerPort);
  ASSERT_TRUE(squatter.Bound());
  CameraMode = kNetCameraServer;
  RunUntilMessageWaits(StartNetCamera);
  EXPECT_TRUE(MessageOnScreen("Нет свободного гнезда IPX"));
  EXPECT_EQ(CameraMode, kNoNetCamera);
}

}  // namespace
}  // namespace zu::test
