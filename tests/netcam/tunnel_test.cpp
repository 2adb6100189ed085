// Stations that meet through an IPX tunnel server: a relay of the tests' own or DOSBox's, a
// camera station and a watcher started with ZU_IPX_SERVER, and a server that goes away.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "child_process.h"
#include "netcam_fixture.h"
#include "peer_station.h"
#include "services/imageframe.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "sources/netcamtransport.h"
#include "tunnel_relay.h"
#include "zu_process.h"

namespace zu::test {
namespace {

constexpr size_t kBlock = kBlockData;
// The camera command chosen from the main menu, then what the watcher does.
constexpr const char* kCameraCommand = "key Down\nkey Down\nkey Enter\n";

class TunnelStationsTest : public StationsTest {
 protected:
  void TearDown() override {
    unsetenv("ZU_IPX_SERVER");
    StationsTest::TearDown();
  }

  // The camera station, joined to the server at `port` and serving `picture`.
  std::unique_ptr<ZuProcess> StartCameraStation(uint16_t port,
                                                const std::vector<uint8_t>& picture) {
    setenv("ZU_IPX_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    served.Fill(picture);
    std::memset(fetched.Bytes(), 0, 512 * 512);
    const std::vector<std::string> arguments = {std::to_string(served.Id()), "/NS"};
    return std::make_unique<ZuProcess>("camera", kCameraStationScript, arguments);
  }

  // One frame byte for byte through a camera command, then a live view that follows a change
  // of the camera station's frame.
  void FetchAndFollow(uint16_t port) {
    const std::vector<uint8_t> before = PatternFrame(17), after = PatternFrame(77);
    ASSERT_TRUE(TunnelStation(port, 15000).Joined()) << "no tunnel server comes up";
    auto camera = StartCameraStation(port, before);
    ASSERT_TRUE(StationAnswersThroughTunnel(port, 10000)) << camera->Errors();
    {
      ZuProcess watcher("watcher", std::string(kCameraCommand) + "wait 3000\nkey Esc\nkey Enter\n",
                        {std::to_string(fetched.Id()), "/NCC"});
      EXPECT_EQ(watcher.WaitForExit(30000), 0) << watcher.Errors();
      EXPECT_TRUE(fetched.Holds(before));
    }
    std::memset(fetched.Bytes(), 0, 512 * 512);
    ZuProcess live("live",
                   std::string(kCameraCommand) + "wait 15000\nkey Esc\nkey Esc\nkey Enter\n",
                   {std::to_string(fetched.Id()), "/NC"});
    ASSERT_TRUE(Becomes(fetched, before, 8000)) << live.Errors();
    served.Fill(after);
    EXPECT_TRUE(Becomes(fetched, after, 8000)) << live.Errors();
    EXPECT_EQ(live.WaitForExit(30000), 0) << live.Errors();
  }

  SharedFrame served, fetched;
};

TEST_F(TunnelStationsTest, TheWatcherGetsTheCameraStationsFrameThroughARelay) {
  TunnelRelay relay;
  ASSERT_TRUE(relay.Serving());
  FetchAndFollow(relay.Port());
  EXPECT_GE(relay.Forwarded(), 2 * 491 * 2) << "two frames, a request and a reply a block";
}

// DOSBox's own tunnel server, started headless; the emulator itself joins it as one station.
TEST_F(TunnelStationsTest, TheWatcherGetsTheCameraStationsFrameThroughDosbox) {
  if (access("/usr/bin/dosbox", X_OK) != 0)
    GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
  constexpr uint16_t kDosboxPort = 21300;  // in the test's own network, free
  {
    std::ofstream config("dosbox.conf");
    config << "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[ipx]\nipx=true\n"
              "[autoexec]\nipxnet startserver "
           << kDosboxPort << "\n";
  }
  const pid_t dosbox = RunInChild([] {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl("/usr/bin/dosbox", "dosbox", "-conf", "dosbox.conf", static_cast<char*>(nullptr));
    return 127;
  });
  FetchAndFollow(kDosboxPort);
  kill(dosbox, SIGKILL);
  WaitForExit(dosbox, 5000);
}

// A watcher whose tunnel server cannot be reached finds no IPX, as on a machine without a
// driver, and tries again at its next camera command.
TEST_F(TunnelStationsTest, WithoutItsServerTheWatcherFindsNoIpx) {
  TunnelRelay gone;
  gone.StopAfter(0);
  for (int k = 0; k < 100 && !gone.Stopped(); ++k) usleep(20000);
  ASSERT_TRUE(gone.Stopped());
  setenv("ZU_IPX_SERVER", gone.Setting().c_str(), 1);
  CameraMode = kNetCameraClient;
  StartNetCamera();
  RunUntilMessageWaits([] { CaptureRoutine(ImageFrame); });
  EXPECT_TRUE(MessageOnScreen("IPX не найден"));
  EXPECT_EQ(CameraMode, kNoNetCamera);
  EXPECT_EQ(CaptureRoutine, &NetCapture);
}

// The server stops in the middle of a frame, as a vanished camera station would: the watcher
// keeps the blocks that came, and one key brings it back to its menu.
TEST_F(TunnelStationsTest, AServerThatStopsMidFetchLetsTheWatcherGo) {
  const std::vector<uint8_t> picture = PatternFrame(29);
  TunnelRelay relay;
  ASSERT_TRUE(relay.Serving());
  auto camera = StartCameraStation(relay.Port(), picture);
  ASSERT_TRUE(StationAnswersThroughTunnel(relay.Port(), 10000)) << camera->Errors();
  constexpr int kBlocksBeforeTheStop = 100;
  relay.StopAfter(2 + 2 * kBlocksBeforeTheStop);  // the connection exchange, then the blocks
  ZuProcess watcher("watcher",
                    std::string(kCameraCommand) + "wait 7000\nkey Esc\nkey Esc\nkey Enter\n",
                    {std::to_string(fetched.Id()), "/NC"});
  ASSERT_EQ(watcher.WaitForExit(30000), 0) << watcher.Errors();
  // A packet or two in flight as the count was set may shift the stop by a block.
  const uint8_t* got = fetched.Bytes();
  const size_t came = kBlock * (kBlocksBeforeTheStop - 1);
  const size_t never = kBlock * (kBlocksBeforeTheStop + 2);
  EXPECT_EQ(std::memcmp(got, picture.data(), came), 0);
  EXPECT_TRUE(std::all_of(got + never, got + 512 * 512, [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace zu::test
