// A client whose lab names its camera station: the name read, a name that cannot be read told
// at start, and on a lab network the named station served while another answers first.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lab_network.h"
#include "netcam_fixture.h"
#include "peer_station.h"
#include "platform/clock.h"
#include "platform/ipx.h"
#include "services/imageframe.h"
#include "sources/camera.h"
#include "sources/netcamclient.h"
#include "sources/netcamera.h"
#include "zu_process.h"

namespace zu::test {
namespace {

using Node = std::array<uint8_t, 6>;

constexpr Node kBroadcastNode = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Bytes 10–15 of the IPX header: the node a packet was sent to.
Node DestinationNode(const Datagram& d) {
  Node node{};
  std::copy_n(d.header.begin() + 10, 6, node.begin());
  return node;
}

PlayedStation::Answer Camera(const std::vector<uint8_t>& frame) {
  return [frame](PeerStation& self, const Datagram& request) {
    if (request.Count() == 0xA5A5)
      self.ReplyTo(request, kClientPort, CameraPacket("SERVER", 262144, 0xA5A5));
    else self.ReplyTo(request, kClientPort, BlockReply(request, frame));
  };
}

TEST(StationName, IsAnAddressOrANodeOfOneStation) {
  struct Case {
    const char* text;
    Node node;           // when read
    const char* reason;  // nullptr: read; else a part of why not
  };
  const Case cases[] = {
      {"10.201.0.2", {10, 201, 0, 2, 0, 0}, nullptr},
      {"127.0.0.1", {127, 0, 0, 1, 0, 0}, nullptr},
      {"0a:C9:00:02:00:00", {10, 201, 0, 2, 0, 0}, nullptr},
      {"02:00:5e:10:00:01", {2, 0, 0x5E, 0x10, 0, 1}, nullptr},
      {"", {}, "neither"},
      {"10.201.0", {}, "neither"},
      {"10.201.0.256", {}, "neither"},
      {"camera.lab", {}, "neither"},
      {" 10.201.0.2", {}, "neither"},
      {"10.201.0.2 ", {}, "neither"},
      {"0a:c9:00:02:00", {}, "neither"},
      {"0a:c9:00:02:00:00:01", {}, "neither"},
      {"0a:c9:00:02:00:", {}, "neither"},
      {"0a-c9-00-02-00-00", {}, "neither"},
      {"a:c9:0:2:0:0", {}, "neither"},
      {"0g:c9:00:02:00:00", {}, "neither"},
      {"0.0.0.0", {}, "no station"},
      {"00:00:00:00:00:00", {}, "no station"},
      {"255.255.255.255", {}, "every station"},
      {"ff:ff:ff:ff:ff:ff", {}, "every station"},
  };
  for (const Case& c : cases) {
    Node node{};
    const char* why = ReadStationNode(c.text, node.data());
    if (c.reason == nullptr) {
      EXPECT_EQ(why, nullptr) << c.text;
      EXPECT_EQ(node, c.node) << c.text;
    } else {
      ASSERT_NE(why, nullptr) << c.text;
      EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << c.text << ": " << why;
    }
  }
}

class NamedStationTest : public StationsTest {
 protected:
  void TearDown() override {
    CloseClient();
    unsetenv(kCameraStationVariable);
    StationsTest::TearDown();
  }
};

// A name that cannot be read takes the client role away at start, rather than leave the
// station with whichever station answers first; the client then asks nobody at all.
TEST_F(NamedStationTest, NameThatCannotBeReadIsToldAndAsksNobody) {
  struct Case {
    const char* value;  // nullptr: unset
    bool readable;
  };
  const Case cases[] = {
      {nullptr, true}, {"", true}, {"127.0.0.1", true}, {"10.201.0", false},
      {"255.255.255.255", false},
  };
  for (const Case& c : cases) {
    const std::string what = c.value == nullptr ? "unset" : std::string("\"") + c.value + "\"";
    if (c.value != nullptr) setenv(kCameraStationVariable, c.value, 1);
    else unsetenv(kCameraStationVariable);
    CaptureRoutine = nullptr;
    CameraMode = kNetCameraClient;
    ::testing::internal::CaptureStderr();
    StartNetCamera();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(CameraMode, c.readable ? kNetCameraClient : kNoNetCamera) << what;
    EXPECT_EQ(CaptureRoutine == &NetCapture, c.readable) << what;
    EXPECT_EQ(told.empty(), c.readable) << what << ": " << told;
    if (!c.readable) {
      EXPECT_NE(told.find(std::string("ZU_CAMERA_STATION=") + what), std::string::npos) << told;
      PlayedStation station(Camera(PatternFrame(1)));
      const uint32_t start = BiosTicks();
      EXPECT_EQ(ConnectCamera(72, kClientPort, kServerPort), kNoAnswer) << what;
      EXPECT_LT(BiosTicks() - start, 72u) << what;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_TRUE(station.Requests().empty()) << what;
      EXPECT_FALSE(IpxSocketsOpen()) << what;
    }
  }
}

// The built program says so on standard error as it starts, and goes on without the network:
// its camera command asks no station and finds no camera.
TEST_F(NamedStationTest, ProgramStartedWithANameThatCannotBeReadSaysSo) {
  setenv(kCameraStationVariable, "10.201.0.300", 1);
  PlayedStation station(Camera(PatternFrame(2)));
  ZuProcess client("client",
                   "key Down\nkey Down\nkey Enter\nwait 3000\nshot camera.png\n"
                   "key Enter\nkey Esc\nkey Enter\n",
                   {"/NCC"});
  EXPECT_EQ(client.WaitForExit(30000), 0) << client.Errors();
  EXPECT_NE(client.Errors().find("ZU_CAMERA_STATION=\"10.201.0.300\" is neither"),
            std::string::npos)
      << client.Errors();
  EXPECT_TRUE(station.Requests().empty());
  PngImage shot = ReadPng("camera.png");
  ASSERT_EQ(shot.pixels.size(), 640u * 480u);
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
  EXPECT_TRUE(MessageOnScreen("Драйвер не установлен"));
}

// Station 0 is the test, the client; station 1 is the lab's camera station and answers 30 ms
// late; station 2 answers at once whatever it is asked, and whenever station 1 is asked for
// the connection and the first block, it answers that too, first, unasked.
TEST_F(NamedStationTest, NamedStationServesWhileAnotherAnswersFirst) {
  struct Case {
    const char* what;
    const char* value;  // nullptr: unset
    bool servedByNamed;
  };
  const Case cases[] = {
      {"no name", nullptr, false},
      {"an empty name", "", false},
      {"the station's address", "10.201.0.2", true},
      {"the station's node", "0a:c9:00:02:00:00", true},
  };
  const std::vector<uint8_t> named = PatternFrame(17), other = PatternFrame(84);
  for (const Case& c : cases) {
    LabNetwork network(3);
    if (!network.Ready()) GTEST_SKIP() << network.Why();
    ASSERT_TRUE(network.Enter(2));
    PeerStation unasked(network.Address(2), 0);
    PlayedStation fast(Camera(other));
    ASSERT_TRUE(network.Enter(1));
    const std::string client = network.Address(0);
    std::atomic<int> forestalled{0};
    PlayedStation slow([&](PeerStation& self, const Datagram& request) {
      if (forestalled++ < 2) {
        const bool connection = request.Count() == 0xA5A5;
        unasked.Send(client, kClientPort, connection ? CameraPacket("SERVER", 262144, 0xA5A5)
                                                     : BlockReply(request, other));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
      Camera(named)(self, request);
    });
    ASSERT_TRUE(network.Enter(0));
    unsetenv("ZU_IPX_BROADCAST");  // the limited broadcast leaves by the lab's link
    if (c.value != nullptr) setenv(kCameraStationVariable, c.value, 1);
    else unsetenv(kCameraStationVariable);
    CameraMode = kNetCameraClient;
    StartNetCamera();
    ASSERT_EQ(CaptureRoutine, &NetCapture) << c.what;
    std::memset(ImageFrame, 0, kFrameBytes);
    EXPECT_EQ(CaptureRoutine(ImageFrame), 1) << c.what;
    const std::vector<uint8_t>& expected = c.servedByNamed ? named : other;
    EXPECT_EQ(std::memcmp(ImageFrame, expected.data(), kFrameBytes), 0) << c.what;
    const std::vector<Datagram> asked = slow.Requests();
    ASSERT_FALSE(asked.empty()) << c.what;
    EXPECT_EQ(asked[0].data, ConnectionRequest()) << c.what;
    if (c.servedByNamed) {
      EXPECT_EQ(DestinationNode(asked[0]), (Node{10, 201, 0, 2, 0, 0})) << c.what;
      EXPECT_TRUE(fast.Requests().empty()) << c.what;
    } else {
      EXPECT_EQ(DestinationNode(asked[0]), kBroadcastNode) << c.what;
      EXPECT_EQ(asked.size(), 1u) << c.what;
    }
  }
}

}  // namespace
}  // namespace zu::test
