// Two programs on this machine: a camera station serving a frame that the test keeps in shared
// memory, and a station whose camera command fetches it through the menu.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "camera_sources.h"
#include "netcam_fixture.h"
#include "peer_station.h"
#include "platform/graphics.h"
#include "services/imageframe.h"
#include "sources/netcamclient.h"
#include "sources/netcamtransport.h"
#include "zu_process.h"

namespace zu::test {
namespace {

class TwoStationsTest : public StationsTest {
 protected:
  static bool ServerAnswers(int timeoutMs) { return StationAnswers("127.0.0.1", timeoutMs); }
  static bool ServerComesUp() { return StationComesUp("127.0.0.1"); }

  static bool Changes(SharedFrame& frame, int timeoutMs) {
    const std::vector<uint8_t> now(frame.Bytes(), frame.Bytes() + kFrameBytes);
    return Becomes(frame, now, timeoutMs, true);
  }

  // The camera station with "/NS", serving `picture`; the fetching station's frame is cleared.
  std::unique_ptr<ZuProcess> StartServingStation(const std::vector<uint8_t>& picture) {
    served.Fill(picture);
    std::memset(fetched.Bytes(), 0, 512 * 512);
    return std::make_unique<ZuProcess>("server", kCameraStationScript,
                                       std::vector<std::string>{std::to_string(served.Id()), "/NS"});
  }

  SharedFrame served, fetched;
};

TEST_F(TwoStationsTest, CameraCommandFetchesTheServersFrame) {
  const std::vector<uint8_t> picture = PatternFrame(11);
  auto server = StartServingStation(picture);
  ASSERT_TRUE(ServerComesUp()) << server->Errors();

  // "/NCC": a client that takes one frame per camera command.
  ZuProcess client("client", "key Down\nkey Down\nkey Enter\nwait 3000\nkey Esc\nkey Enter\n",
                   {std::to_string(fetched.Id()), "/NCC"});
  EXPECT_EQ(client.WaitForExit(30000), 0) << client.Errors();
  EXPECT_TRUE(fetched.Holds(picture));
  EXPECT_TRUE(served.Holds(picture));
}

TEST_F(TwoStationsTest, LiveViewFollowsAChangeOfTheServersFrame) {
  const std::vector<uint8_t> before = PatternFrame(21), after = PatternFrame(99);
  auto server = StartServingStation(before);
  ASSERT_TRUE(ServerComesUp()) << server->Errors();

  ZuProcess client("client", "key Down\nkey Down\nkey Enter\nwait 12000\nkey Esc\nkey Esc\nkey Enter\n",
                   {std::to_string(fetched.Id()), "/NC"});
  ASSERT_TRUE(Becomes(fetched, before, 5000));
  served.Fill(after);
  EXPECT_TRUE(Becomes(fetched, after, 5000));
  EXPECT_EQ(client.WaitForExit(30000), 0) << client.Errors();
}

// A camera station built with ThreadSanitizer is told to leave alone what it cannot judge: the
// insides of GStreamer and GLib (the file says why).
void QuietAboutGStreamer() {
  const char* given = std::getenv("TSAN_OPTIONS");
  const auto file = std::filesystem::path(__FILE__).parent_path() / "gstreamer.tsan.supp";
  const std::string options =
      std::string(given != nullptr ? given : "") + " suppressions=" + file.string();
  setenv("TSAN_OPTIONS", options.c_str(), 1);
}

// A station in its own live view spends nearly all its time waiting for the camera's next
// picture, and serves its watchers from inside that wait, in the plain view and in the zoom
// view. The moving ball changes the frame with every picture until the source stops, a few
// seconds on: the watcher's frame must be whole, and come while the pictures still did.
TEST_F(TwoStationsTest, StationInItsOwnLiveViewServesAWatcher) {
  struct Case {
    const char* what;
    const char* keys;  // in the live view
  };
  const Case cases[] = {{"plain view", ""}, {"zoom view", "key Tab\n"}};
  UseGreyCamera("videotestsrc is-live=true pattern=ball num-buffers=50 ! "
                "video/x-raw,framerate=5/1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> given = PatternFrame(7);
    served.Fill(given);
    // The notice that the service runs, then "Камера" until the test ends the station.
    ZuProcess server("server", std::string("key Enter\nkey Down\nkey Down\nkey Enter\n") +
                                   c.keys + "wait 600000\n",
                     {std::to_string(served.Id()), "/NS"}, QuietAboutGStreamer);
    ASSERT_TRUE(ServerComesUp()) << server.Errors();
    ASSERT_TRUE(Becomes(served, given, 10000, true)) << "no picture came";

    ASSERT_EQ(ConnectCamera(72, kCameraClientSocket, kCameraServerSocket), kFrameBytes);
    EXPECT_EQ(FetchBlock(0, ImageFrame, kFrameBytes), kFrameBytes);
    CloseClient();
    EXPECT_TRUE(Changes(served, 3000)) << "the live view had ended";
    // Torn between pictures, but the camera's: the ball's background covers most of it, where
    // no level of the frame the station was given covers more than a few bytes.
    std::array<uint32_t, 256> counts{};
    for (uint32_t i = 0; i < kFrameBytes; ++i) ++counts[ImageFrame[i]];
    EXPECT_GT(*std::max_element(counts.begin(), counts.end()), kFrameBytes / 2);
  }
}

// With the service bound to the main menu's waits ("/RGBC"), the station serves while its menu
// waits, announcing it each time, and answers nobody while a command runs. Without an open
// socket the station's clock is purely virtual, so its scripted waits take no real time: the
// command is kept running by a hundred shots, and the request is sent between the first and
// the last of them.
TEST_F(TwoStationsTest, ServiceRunsOnlyWhileTheMenuWaits) {
  served.Fill(PatternFrame(5));
  std::string inCommand;
  for (int k = 0; k < 100; ++k) inCommand += "shot command" + std::to_string(k) + ".png\n";
  const std::string script = "key Enter\n"  // the notice before the first wait
                             "shot waiting.png\n"
                             "wait 3000\n"
                             "key Down\nkey Down\nkey Down\n"
                             "key Enter\n" +  // "Окно": the window selection waits for keys
                             inCommand +
                             "key Esc\n"  // back to the menu: the notice again
                             "shot notice-again.png\n"
                             "wait 3000\n"
                             "key Enter\n"
                             "wait 60000\n";
  ZuProcess server("server", script, {std::to_string(served.Id()), "/NS", "/RGBC"});
  ASSERT_TRUE(AppearsWithin("waiting.png", 10000)) << server.Errors();
  EXPECT_TRUE(ServerAnswers(1000));

  ASSERT_TRUE(AppearsWithin("command0.png", 10000)) << server.Errors();
  {
    PeerStation asking("0.0.0.0", kClientPort);
    asking.Send("127.0.0.1", kServerPort, ConnectionRequest());
    ASSERT_FALSE(std::filesystem::exists("command99.png")) << "the command ended before the request";
    EXPECT_FALSE(asking.Receive(1000));
  }

  ASSERT_TRUE(AppearsWithin("notice-again.png", 10000)) << server.Errors();
  EXPECT_TRUE(ServerAnswers(1000));
  PngImage shot = ReadPng("notice-again.png");
  ASSERT_EQ(shot.pixels.size(), 640u * 480u);
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
  EXPECT_TRUE(MessageOnScreen("Сетевая камера активна"));
}

}  // namespace
}  // namespace zu::test
