// Two camera stations on a network of their own: each frame goes to the station that answered
// first, whole, while the other's late answer is ignored.
#include <signal.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "lab_network.h"
#include "netcam_fixture.h"
#include "peer_station.h"
#include "services/imageframe.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "zu_process.h"

namespace zu::test {
namespace {

using TwoCamerasTest = StationsTest;

// Station 0 is the test, the client; stations 1 and 2 are the cameras.
TEST_F(TwoCamerasTest, ClientTakesTheFirstStationToAnswer) {
  LabNetwork network(3);
  if (!network.Ready()) GTEST_SKIP() << network.Why();
  ASSERT_TRUE(network.Enter(0));
  unsetenv("ZU_IPX_BROADCAST");  // the limited broadcast leaves by the lab's link
  SharedFrame frames[2];
  const std::vector<uint8_t> pictures[2] = {PatternFrame(31), PatternFrame(62)};
  std::unique_ptr<ZuProcess> stations[2];
  for (int k = 0; k < 2; ++k) {
    frames[k].Fill(pictures[k]);
    stations[k] = std::make_unique<ZuProcess>("camera" + std::to_string(k), kCameraStationScript,
                                              std::vector<std::string>{std::to_string(frames[k].Id()), "/NS"},
                                              [&network, k] { network.Enter(k + 1); });
    ASSERT_TRUE(StationComesUp(network.Address(k + 1))) << stations[k]->Errors();
  }
  CameraMode = kNetCameraClient;
  StartNetCamera();
  // The other station is held until the first has answered; then it answers too, late.
  for (int first = 0; first < 2; ++first) {
    ZuProcess& other = *stations[1 - first];
    other.Signal(SIGSTOP);
    std::thread release([&other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      other.Signal(SIGCONT);
    });
    std::memset(ImageFrame, 0, kFrameBytes);
    EXPECT_EQ(CaptureRoutine(ImageFrame), 1) << first;
    release.join();
    EXPECT_EQ(std::memcmp(ImageFrame, pictures[first].data(), kFrameBytes), 0) << first;
  }
}

}  // namespace
}  // namespace zu::test
