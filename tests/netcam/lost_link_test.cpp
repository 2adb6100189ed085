// A watcher whose link goes down in the middle of a frame: the requests the network refuses are
// told once, one key brings the user back to the menu, and a link that comes back in time
// still brings the whole frame.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "lab_network.h"
#include "netcam_fixture.h"
#include "peer_station.h"
#include "sources/netcamtransport.h"
#include "zu_process.h"

namespace zu::test {
namespace {

using LostLinkTest = StationsTest;

constexpr size_t kBlock = kBlockData;
constexpr size_t kBlocksBeforeThePull = 100;

// Station 0 is the watcher, the program in its live view; station 1 is the camera, played by
// the test, which answers 100 blocks of the first frame and pulls the watcher's link instead of
// answering the next. The watcher waits its time-out for that answer (about 4 s); then the
// requests the network refuses are sent again for about 4 s more.
TEST_F(LostLinkTest, RefusedRequestsAreToldOnceAndLetTheWatcherGo) {
  struct Case {
    const char* what;
    int restoreAfterMs;  // < 0: the link stays down
    const char* script;  // after the camera command has been chosen
  };
  const Case cases[] = {
      {"a key while the resends go on", -1,
       "wait 6000\nshot box.png\nkey Esc\nshot menu.png\nkey Esc\nkey Enter\n"},
      {"a key once the resends are over", -1,
       "wait 10000\nshot box.png\nkey Esc\nshot menu.png\nkey Esc\nkey Enter\n"},
      {"the link back during the resends", 5500, "wait 12000\nkey Esc\nkey Enter\n"},
  };
  for (const Case& c : cases) {
    LabNetwork network(2);
    if (!network.Ready()) GTEST_SKIP() << network.Why();
    ASSERT_TRUE(network.Enter(1));
    unsetenv("ZU_IPX_BROADCAST");  // the limited broadcast leaves by the lab's link
    const std::vector<uint8_t> picture = PatternFrame(41);
    std::atomic<int> blocks{0};
    std::atomic<bool> pulled{false};
    PlayedStation camera([&](PeerStation& self, const Datagram& request) {
      if (request.Count() == 0xA5A5) {
        self.ReplyTo(request, kClientPort, CameraPacket("SERVER", 262144, 0xA5A5));
        return;
      }
      if (++blocks == static_cast<int>(kBlocksBeforeThePull) + 1) {
        pulled = network.SetLink(0, false);
        return;
      }
      self.ReplyTo(request, kClientPort, BlockReply(request, picture));
    });
    SharedFrame fetched;
    std::memset(fetched.Bytes(), 0, 512 * 512);
    ZuProcess watcher("watcher", std::string("key Down\nkey Down\nkey Enter\n") + c.script,
                      {std::to_string(fetched.Id()), "/NC"}, [&network] { network.Enter(0); });
    if (c.restoreAfterMs >= 0) {
      for (int k = 0; k < 500 && !pulled; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_TRUE(pulled) << c.what;
      std::this_thread::sleep_for(std::chrono::milliseconds(c.restoreAfterMs));
      ASSERT_TRUE(network.SetLink(0, true)) << c.what;
    }
    const auto rc = watcher.WaitForExit(30000);
    ASSERT_EQ(rc, 0) << c.what << "\n" << watcher.Errors();
    ASSERT_TRUE(pulled) << c.what;
    if (c.restoreAfterMs >= 0) {
      EXPECT_TRUE(fetched.Holds(picture)) << c.what;
      continue;
    }
    // The blocks before the pull, and nothing after them.
    const uint8_t* got = fetched.Bytes();
    EXPECT_EQ(std::memcmp(got, picture.data(), kBlock * kBlocksBeforeThePull), 0) << c.what;
    const size_t after = kBlock * kBlocksBeforeThePull;
    EXPECT_TRUE(std::all_of(got + after, got + 512 * 512, [](uint8_t b) { return b == 0; }))
        << c.what;
    for (const auto& [shot, shown] : {std::pair{"box.png", true}, std::pair{"menu.png", false}}) {
      PngImage image = ReadPng(shot);
      ASSERT_EQ(image.pixels.size(), 640u * 480u) << c.what;
      std::memcpy(SurfacePixels(), image.pixels.data(), image.pixels.size());
      EXPECT_EQ(MessageOnScreen("send:Can't delivery"), shown) << c.what << " " << shot;
    }
  }
}

}  // namespace
}  // namespace zu::test
