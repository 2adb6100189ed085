// The camera server inside the program while a long command runs: a watcher, another process
// that fetches the whole frame block by block, is answered from inside the command's loops, not
// only once the command is over.
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "child_process.h"
#include "netcam_fixture.h"
#include "objects/fill.h"
#include "peer_station.h"
#include "pointops/equalize.h"
#include "services/imageframe.h"
#include "sources/netcamera.h"
#include "sources/netcamtransport.h"

namespace zu::test {
namespace {

constexpr uint8_t kFirstLevel = 90, kSecondLevel = 170;
// A watcher gives up on a block after this long without its reply, as the program's client does
// after its time-out.
constexpr int kBlockPatienceMs = 4000;
// The command is repeated, with nothing between the passes that could deliver a datagram, until
// the watcher has its frame: a command as long as that, made of passes of the real one.
constexpr int kMostPasses = 200000;
constexpr auto kLongestCommand = std::chrono::seconds(30);

// Fetches the whole frame as a watcher's camera command does, one request outstanding; true
// when every block came back whole and every byte is one of the levels the command leaves.
bool FetchWholeFrame() {
  PeerStation watcher("0.0.0.0", kClientPort);
  for (uint32_t offset = 0; offset < kFrameBytes; offset += kBlockData) {
    const auto count = static_cast<uint16_t>(std::min<uint32_t>(kBlockData, kFrameBytes - offset));
    watcher.Send("127.0.0.1", kServerPort, CameraPacket("CLIENT", offset, count));
    std::optional<Datagram> reply = watcher.Receive(kBlockPatienceMs);
    if (!reply || reply->Tag() != "SERVER" || reply->Number() != offset || reply->Count() != count)
      return false;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t level = reply->data[kShortPacket + i];
      if (level != kFirstLevel && level != kSecondLevel) return false;
    }
  }
  return true;
}

class BusyCameraServerTest : public NetcamTest {
 protected:
  void TearDown() override {
    if (CameraMode == 2) StopNetCamera();
    NetcamTest::TearDown();
  }
};

// A frame of one level is the worst case for both: the fill takes the whole window, and the
// equalization works through every row without changing a byte.
TEST_F(BusyCameraServerTest, WatcherGetsItsFrameBeforeALongCommandEnds) {
  struct Case {
    const char* what;
    std::function<void(int pass)> pass;
  };
  const Case cases[] = {
      {"a fill of the whole window",
       [](int pass) { RecolourObject(0, 0, pass % 2 == 0 ? kSecondLevel : kFirstLevel); }},
      {"background equalization of the whole frame",
       [](int) {
         alignas(16) int8_t map[128 * 128];
         BuildMap128(map, FrameMean());
         SubtractMap(map);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(ImageFrame, kFirstLevel, kFrameBytes);
    Pipe serving, finished;
    const pid_t watcher = RunInChild([&] {
      const bool whole = serving.Await(10000) && FetchWholeFrame();
      finished.Signal();
      return whole ? 0 : 1;
    });
    CameraMode = 2;
    QueueKey("Enter");  // the notice that the service runs
    StartNetCamera();
    ASSERT_EQ(CameraMode, 2);
    serving.Signal();

    const auto end = std::chrono::steady_clock::now() + kLongestCommand;
    bool done = false;
    for (int pass = 0; pass < kMostPasses && !done && std::chrono::steady_clock::now() < end;
         ++pass) {
      c.pass(pass);
      done = finished.Await(0);
    }
    EXPECT_TRUE(done) << "the command ended before the watcher did";
    EXPECT_EQ(WaitForExit(watcher, kBlockPatienceMs + 1000), 0) << "the frame came back incomplete";
    StopNetCamera();
    CameraMode = 0;
  }
}

}  // namespace
}  // namespace zu::test
