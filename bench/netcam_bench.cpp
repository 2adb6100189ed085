// Frames a second of the network camera's capture between two programs on this machine: the
// built program serving its frame, and the capture routine here, 491 block exchanges a frame
// with one request outstanding. The serving program is measured twice: idle at its main menu,
// and in its own camera's live view with a live source of 30 pictures a second, where most of
// its time goes into waiting for the next picture. Beside them, in the same run, the same two
// datagrams (a 12-byte request, a 546-byte reply) between bare UDP sockets whose programs sleep
// until a datagram comes: the yardstick of a plain round trip. (The driver looks for an answer
// without sleeping for a while after each send, and so may beat it.) And the capture again
// through an IPX tunnel server on the loopback (a relay of the bench's own, with a second
// serving program joined to it): the cost of the extra hop of every packet.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "peer_station.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "private_network.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "sources/netcamera.h"
#include "temporary_folder.h"
#include "tunnel_relay.h"
#include "zu_process.h"

namespace {

using zu::test::PeerStation;

constexpr int kExchangesPerFrame = 491;
// The bare ping-pong's ports, apart from the camera's.
constexpr uint16_t kEchoPort = 40001, kBusyEchoPort = 40002, kAskPort = 40000;
// Longer than the benchmarks before the ping-pong take.
constexpr int kEchoPatienceMs = 600000;

// The serving program, started for the benchmark that needs it (the two cannot share the
// camera's port): idle at its menu, or in its camera command's live view.
enum class Serving { Idle, LiveView };

constexpr const char* kLiveSource = "videotestsrc is-live=true ! video/x-raw,framerate=30/1";
// After "Сетевая камера активна", the main menu's "Камера", until the benchmark ends it.
constexpr const char* kLiveViewScript =
    "key Enter\nkey Down\nkey Down\nkey Enter\nwait 600000\n";
constexpr int kLiveViewStartsMs = 10000;

struct Station {
  zu::test::SharedFrame frame;
  std::unique_ptr<zu::test::ZuProcess> process;
  Serving kind = Serving::Idle;
};

Station* station = nullptr;

bool Serve(Serving kind) {
  if (station->process && station->kind == kind) return true;
  station->process.reset();
  const std::vector<uint8_t> given = zu::test::PatternFrame(1);
  station->frame.Fill(given);
  const bool live = kind == Serving::LiveView;
  setenv("ZU_CAMERA", live ? kLiveSource : "", 1);
  station->process = std::make_unique<zu::test::ZuProcess>(
      "server", live ? kLiveViewScript : zu::test::kCameraStationScript,
      std::vector<std::string>{std::to_string(station->frame.Id()), "/NS"});
  station->kind = kind;
  // The live view has begun once the camera's first picture has replaced the frame given.
  return zu::test::StationComesUp("127.0.0.1") &&
         (!live || zu::test::Becomes(station->frame, given, kLiveViewStartsMs, true));
}

// Frames fetched one after the other, with the time of each block exchange.
void Capture(benchmark::State& state) {
  for (auto _ : state) {
    if (zu::NetCapture(zu::ImageFrame) != 1) {
      state.SkipWithError("no frame");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["seconds_per_exchange"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kExchangesPerFrame,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NetCapture(benchmark::State& state) {
  if (!Serve(static_cast<Serving>(state.range(0)))) {
    const std::string why = "the serving program did not come up\n" + station->process->Errors();
    state.SkipWithError(why.c_str());
    return;
  }
  Capture(state);
}
BENCHMARK(BM_NetCapture)
    ->ArgName("live_view")
    ->Arg(static_cast<int>(Serving::Idle))
    ->Arg(static_cast<int>(Serving::LiveView))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The relay and the camera station joined to it; the driver chooses its carriage at each use.
const zu::test::TunnelRelay* tunnelRelay = nullptr;

void BM_NetCaptureThroughTunnel(benchmark::State& state) {
  setenv("ZU_IPX_SERVER", tunnelRelay->Setting().c_str(), 1);
  Capture(state);
  unsetenv("ZU_IPX_SERVER");
}
BENCHMARK(BM_NetCaptureThroughTunnel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick's two kinds: programs that sleep in the system until a datagram comes, and
// programs that look again and again without sleeping, which the driver does for a while after
// each send.
enum class Pong { Sleeping, Busy };

constexpr uint16_t EchoPort(Pong kind) { return kind == Pong::Busy ? kBusyEchoPort : kEchoPort; }

std::optional<zu::test::Datagram> AwaitDatagram(PeerStation& at, Pong kind, int timeoutMs) {
  if (kind == Pong::Sleeping) return at.Receive(timeoutMs);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (auto d = at.Receive(0)) return d;
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

void BM_UdpPingPong(benchmark::State& state) {
  const auto kind = static_cast<Pong>(state.range(0));
  static PeerStation asking("127.0.0.1", kAskPort);
  const std::vector<uint8_t> request(12, 'C');
  for (auto _ : state) {
    asking.Send("127.0.0.1", EchoPort(kind), request);
    if (!AwaitDatagram(asking, kind, 5000)) {
      state.SkipWithError("no reply");
      break;
    }
  }
  state.counters["frames_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / kExchangesPerFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UdpPingPong)
    ->ArgName("busy")
    ->Arg(static_cast<int>(Pong::Sleeping))
    ->Arg(static_cast<int>(Pong::Busy))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

int Echo(Pong kind) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  PeerStation station("127.0.0.1", EchoPort(kind));
  const std::vector<uint8_t> reply(546, 'S');
  while (auto request = AwaitDatagram(station, kind, kEchoPatienceMs))
    station.ReplyTo(*request, kAskPort, reply);
  return 0;
}

bool StartClient() {
  zu::headless::Install();
  zu::headless::SetIdleMs(UINT32_MAX);  // nothing waits for input
  std::string error;
  if (!zu::LoadFont(zu::DefaultFontPath(), error) || !zu::EnterGraphicsMode(error)) return false;
  zu::SetLutMode(zu::kGreyForm);
  zu::InitLayout();
  if (zu::AllocImageFrame() != 1) return false;
  zu::CameraMode = zu::kNetCameraClient;
  zu::StartNetCamera();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The camera's ports are fixed: a network of its own keeps them free where the system allows.
  zu::test::EnterPrivateNetwork();
  setenv("ZU_IPX_BROADCAST", "127.255.255.255", 1);
  setenv("ZU_CAMERA", "", 1);
  zu::test::TemporaryFolder home("netcam-bench");
  home.Enter();
  int status = 1;
  {
    Station serving;
    station = &serving;
    zu::test::TunnelRelay relay;
    tunnelRelay = &relay;
    const std::string setting = relay.Setting();
    zu::test::ZuProcess tunnelled("tunnelled", zu::test::kCameraStationScript,
                                  {std::to_string(serving.frame.Id()), "/NS"},
                                  [&setting] { setenv("ZU_IPX_SERVER", setting.c_str(), 1); });
    const pid_t echoes[] = {zu::test::RunInChild([] { return Echo(Pong::Sleeping); }),
                            zu::test::RunInChild([] { return Echo(Pong::Busy); })};
    if (zu::test::StationAnswersThroughTunnel(relay.Port(), 10000) && StartClient()) {
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
      status = 0;
    } else {
      std::fprintf(stderr, "netcam_bench: the tunnelled station or the client cannot start\n%s",
                   tunnelled.Errors().c_str());
    }
    for (const pid_t echo : echoes) {
      kill(echo, SIGTERM);
      zu::test::WaitForExit(echo, 5000);
    }
    station = nullptr;
  }
  return status;
}
