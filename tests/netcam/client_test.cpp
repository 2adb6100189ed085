// The client inside the program against camera stations the test plays over plain UDP: a whole
// frame, each way a connection fails, and the block exchanges that go wrong.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "netcam_fixture.h"
#include "peer_station.h"
#include "platform/ipx.h"
#include "platform/keyboard.h"
#include "services/imageframe.h"
#include "sources/camera.h"
#include "sources/netcamclient.h"
#include "sources/netcamera.h"

namespace zu::test {
namespace {

constexpr uint8_t kUntouched = 0x5A;

// A camera station that answers the connection with `size` and `marker` (and `extra` bytes
// more than a connection reply has), and every block request from `frame`.
PlayedStation::Answer Camera(const std::vector<uint8_t>& frame, uint32_t size = 262144,
                             uint16_t marker = 0xA5A5, size_t extra = 0) {
  return [frame, size, marker, extra](PeerStation& self, const Datagram& request) {
    if (request.Count() == 0xA5A5)
      self.ReplyTo(request, kClientPort, CameraPacket("SERVER", size, marker, extra));
    else self.ReplyTo(request, kClientPort, BlockReply(request, frame));
  };
}

class ClientTest : public NetcamTest {
 protected:
  void SetUp() override {
    NetcamTest::SetUp();
    CameraMode = kNetCameraClient;
    StartNetCamera();
    std::memset(ImageFrame, kUntouched, kFrameBytes);
  }
  void TearDown() override {
    CloseClient();
    NetcamTest::TearDown();
  }

  static size_t BlockRequests(PlayedStation& station) {
    const auto requests = station.Requests();
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                             [](const Datagram& d) { return d.Count() != 0xA5A5; }));
  }

  const std::vector<uint8_t> frame = PatternFrame(5);
};

TEST_F(ClientTest, CaptureFetchesTheWholeFrameInBlocks) {
  PlayedStation station(Camera(frame));
  ASSERT_EQ(CaptureRoutine, &NetCapture);
  EXPECT_EQ(CaptureRoutine(ImageFrame), 1);
  EXPECT_EQ(std::memcmp(ImageFrame, frame.data(), kFrameBytes), 0);
  const auto requests = station.Requests();
  ASSERT_EQ(requests.size(), 1u + 491u);
  EXPECT_EQ(requests[0].data, ConnectionRequest());
  for (size_t k = 1; k < requests.size(); ++k) {
    EXPECT_EQ(requests[k].Tag(), "CLIENT");
    EXPECT_EQ(requests[k].Number(), 534 * (k - 1));
    EXPECT_EQ(requests[k].Count(), k < 491 ? 534 : 262144 - 534 * 490);
  }
  EXPECT_FALSE(IpxSocketsOpen());
}

TEST_F(ClientTest, ConnectionThatFailsIsReportedAndFetchesNothing) {
  struct Case {
    const char* what;
    bool station;
    uint32_t size;
    uint16_t marker;
    size_t extra;
    const char* message;
  };
  const Case cases[] = {
      {"no station", false, 0, 0, 0, "Сетевая камера не отвечает"},
      {"no marker", true, 262144, 0x1234, 0, "Принят неверный маркер камеры"},
      {"another size", true, 65536, 0xA5A5, 0,
       "Принятый от камеры размер кадра (65536) != ожидаемому (262144)"},
      // Longer than the listen's buffer: the driver's completion code is shown.
      {"a reply too long", true, 262144, 0xA5A5, 534, "Сетевая ошибка. IPX код=0xFD\n"},
  };
  for (const Case& c : cases) {
    std::optional<PlayedStation> station;
    if (c.station) station.emplace(Camera(frame, c.size, c.marker, c.extra));
    QueueKey("Enter");
    EXPECT_EQ(NetCapture(ImageFrame), 0) << c.what;
    // The call never returns: it is stopped while its message waits.
    RunUntilMessageWaits([] { (void)NetCapture(ImageFrame); }, 5000);
    EXPECT_TRUE(MessageOnScreen(c.message)) << c.what;
    if (station) {
      EXPECT_EQ(BlockRequests(*station), 0u) << c.what;
    }
    EXPECT_EQ(ImageFrame[0], kUntouched) << c.what;
    EXPECT_EQ(CameraMode, kNetCameraClient) << c.what;
    CloseClient();
  }
}

TEST_F(ClientTest, NoAnswerEndsTheConnectionAfterItsTimeOut) {
  const uint32_t start = BiosTicks();
  EXPECT_EQ(ConnectCamera(72, kClientPort, kServerPort), kNoAnswer);
  const uint32_t waited = BiosTicks() - start;
  EXPECT_GE(waited, 72u);
  EXPECT_LE(waited, 80u);
  EXPECT_FALSE(IpxSocketsOpen());
}

// The station gives up its role, but the next camera command tries the network again.
TEST_F(ClientTest, MissingTransportIsReportedOnEveryCapture) {
  struct Case {
    const char* what;
    bool ipxOff;
    const char* message;
  };
  for (const Case& c : {Case{"no IPX", true, "IPX не найден"},
                        Case{"port taken", false, "Нет свободного гнезда IPX"}}) {
    if (c.ipxOff) setenv("ZU_IPX", "off", 1);
    else unsetenv("ZU_IPX");
    PeerStation squatter("0.0.0.0", kClientPort);
    CameraMode = kNetCameraClient;
    QueueKey("Enter");
    EXPECT_EQ(CaptureRoutine(ImageFrame), 0) << c.what;
    EXPECT_EQ(CameraMode, kNoNetCamera) << c.what;
    RunUntilMessageWaits([] { CaptureRoutine(ImageFrame); });
    EXPECT_TRUE(MessageOnScreen(c.message)) << c.what;
    EXPECT_EQ(CaptureRoutine, &NetCapture) << c.what;
  }
}

// Block exchanges that go wrong, each at the second or third block of a fetch: the fetch keeps
// the blocks that came before and stores nothing of the one that went wrong.
TEST_F(ClientTest, BlockReplyThatIsLostStaleOrForeignEndsTheFetch) {
  enum class Fault { Lost, Stale, Foreign, Short };
  struct Case {
    const char* what;
    Fault fault;
    int atBlock;
  };
  const Case cases[] = {
      {"a lost reply", Fault::Lost, 2},
      {"a stale reply", Fault::Stale, 1},
      {"a reply from a third station", Fault::Foreign, 1},
      {"a reply cut short", Fault::Short, 2},
  };
  for (const Case& c : cases) {
    std::memset(ImageFrame, kUntouched, kFrameBytes);
    PeerStation third("127.0.0.2", kServerPort);
    std::atomic<int> blocks{0};
    PlayedStation station([&, c](PeerStation& self, const Datagram& request) {
      if (request.Count() == 0xA5A5) {
        self.ReplyTo(request, kClientPort, CameraPacket("SERVER", 262144, 0xA5A5));
        return;
      }
      const int k = blocks++;
      std::vector<uint8_t> reply = BlockReply(request, frame);
      if (k == c.atBlock && c.fault == Fault::Lost) return;
      if (k == c.atBlock && c.fault == Fault::Stale) PutLittleEndian(reply, request.Number() - 534);
      if (k == c.atBlock && c.fault == Fault::Short) reply.resize(12 + 100);
      if (k == c.atBlock && c.fault == Fault::Foreign) {
        std::vector<uint8_t> forged = reply;
        std::fill(forged.begin() + 12, forged.end(), 0xEE);
        third.ReplyTo(request, kClientPort, forged);
      }
      self.ReplyTo(request, kClientPort, reply);
    });
    ASSERT_EQ(ConnectCamera(72, kClientPort, kServerPort), 262144) << c.what;
    const uint32_t start = BiosTicks();
    const int32_t got = FetchBlock(0, ImageFrame, 4272);
    EXPECT_EQ(got, 534 * c.atBlock) << c.what;
    if (c.fault == Fault::Lost) {
      EXPECT_GE(BiosTicks() - start, 72u) << c.what;
    }
    EXPECT_EQ(std::memcmp(ImageFrame, frame.data(), got), 0) << c.what;
    EXPECT_TRUE(std::all_of(ImageFrame + got, ImageFrame + kFrameBytes,
                            [](uint8_t b) { return b == kUntouched; }))
        << c.what;
    // The next fetch asks again from the first byte missing, once every answer to the last
    // one has come and gone (with no listen posted, the driver drops what arrives).
    for (int k = 0; k < 50; ++k) IpxRelinquishControl();
    blocks = 100;
    EXPECT_EQ(FetchBlock(got, ImageFrame + got, 4272 - got), 4272 - got) << c.what;
    EXPECT_EQ(station.Requests().back().Number(), 534u * 7) << c.what;
    EXPECT_EQ(std::memcmp(ImageFrame, frame.data(), 4272), 0) << c.what;
    CloseClient();
  }
}

// A request for ten bytes gets the whole 546-byte packet; only its bytes 12 to 21 are kept.
TEST_F(ClientTest, ShortBlockTakesOnlyTheBytesAskedFor) {
  PlayedStation station([this](PeerStation& self, const Datagram& request) {
    if (request.Count() == 0xA5A5) self.ReplyTo(request, kClientPort, CameraPacket("SERVER", 262144, 0xA5A5));
    else self.ReplyTo(request, kClientPort, CameraPacket("SERVER", request.Number(), request.Count(), 534, 0xEE));
  });
  ASSERT_EQ(ConnectCamera(72, kClientPort, kServerPort), 262144);
  EXPECT_EQ(FetchBlock(100, ImageFrame, 10), 10);
  EXPECT_TRUE(std::all_of(ImageFrame, ImageFrame + 10, [](uint8_t b) { return b == 0xEE; }));
  EXPECT_EQ(ImageFrame[10], kUntouched);
  EXPECT_EQ(station.Requests().back().data.size(), 12u);
  EXPECT_EQ(station.Requests().back().Count(), 10);
}

// A station that stops answering keeps the transfer repeating until a key waits; the key is
// left for the camera command.
TEST_F(ClientTest, WaitingKeyEndsAStalledTransfer) {
  std::atomic<int> blocks{0};
  PlayedStation station([&](PeerStation& self, const Datagram& request) {
    if (request.Count() == 0xA5A5) self.ReplyTo(request, kClientPort, CameraPacket("SERVER", 262144, 0xA5A5));
    else if (blocks++ < 8) self.ReplyTo(request, kClientPort, BlockReply(request, frame));
  });
  QueueKey("Esc");
  EXPECT_EQ(NetCapture(ImageFrame), 1);
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(std::memcmp(ImageFrame, frame.data(), 4272), 0);
  EXPECT_EQ(ImageFrame[4272], kUntouched);
  EXPECT_FALSE(IpxSocketsOpen());
}

// The live view fetches a new frame on every pass: it follows the station's picture, and with
// no station it reports again on each pass until a key ends it.
TEST_F(ClientTest, LiveViewFollowsTheStationsFrame) {
  const std::vector<uint8_t> changed = PatternFrame(77);
  std::atomic<int> connections{0};
  PlayedStation station([&](PeerStation& self, const Datagram& request) {
    if (request.Count() == 0xA5A5) {
      ++connections;
      self.ReplyTo(request, kClientPort, CameraPacket("SERVER", 262144, 0xA5A5));
    } else {
      self.ReplyTo(request, kClientPort, BlockReply(request, connections > 1 ? changed : frame));
    }
  });
  QueueWait(1500);
  QueueKey("Esc");
  CameraCommand();
  EXPECT_GE(connections, 2);
  EXPECT_EQ(std::memcmp(ImageFrame, changed.data(), kFrameBytes), 0);
}

TEST_F(ClientTest, LiveViewWithoutStationReportsOnEveryPass) {
  QueueWait(5000);
  QueueKey("Enter");  // the first report
  QueueWait(5000);
  QueueKey("Enter");  // the second
  QueueKey("Esc");    // ends the view
  const uint32_t start = BiosTicks();
  CameraCommand();
  EXPECT_FALSE(InputPending());
  EXPECT_GE(BiosTicks() - start, 2u * 72);
}

}  // namespace
}  // namespace zu::test
