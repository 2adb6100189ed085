// Frames a second of the network camera's capture between two programs on this machine: the
// built program serving its frame while idle at its main menu, and the capture routine here,
// 491 block exchanges a frame with one request outstanding. Beside it, in the same run, the
// same two datagrams (a 12-byte request, a 546-byte reply) between bare UDP sockets whose
// programs sleep until a datagram comes: the yardstick of a plain round trip. (The driver looks
// for an answer without sleeping for a while after each send, and so may beat it.) And the
// capture again through an IPX tunnel server on the loopback (a relay of the bench's own, with
// a second serving program joined to it): the cost of the extra hop of every packet.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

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
constexpr uint16_t kEchoPort = 40001, kAskPort = 40000;
constexpr int kEchoPatienceMs = 10000;

void BM_NetCapture(benchmark::State& state) {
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
BENCHMARK(BM_NetCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The relay and the camera station joined to it; the driver chooses its carriage at each use.
const zu::test::TunnelRelay* tunnelRelay = nullptr;

void BM_NetCaptureThroughTunnel(benchmark::State& state) {
  setenv("ZU_IPX_SERVER", tunnelRelay->Setting().c_str(), 1);
  BM_NetCapture(state);
  unsetenv("ZU_IPX_SERVER");
}
BENCHMARK(BM_NetCaptureThroughTunnel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UdpPingPong(benchmark::State& state) {
  static PeerStation asking("127.0.0.1", kAskPort);
  const std::vector<uint8_t> request(12, 'C');
  for (auto _ : state) {
    asking.Send("127.0.0.1", kEchoPort, request);
    if (!asking.Receive(5000)) {
      state.SkipWithError("no reply");
      break;
    }
  }
  state.counters["frames_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / kExchangesPerFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UdpPingPong)->Unit(benchmark::kMicrosecond)->UseRealTime();

int Echo() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  PeerStation station("127.0.0.1", kEchoPort);
  const std::vector<uint8_t> reply(546, 'S');
  while (auto request = station.Receive(kEchoPatienceMs)) station.ReplyTo(*request, kAskPort, reply);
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
    zu::test::SharedFrame served;
    served.Fill(zu::test::PatternFrame(1));
    zu::test::ZuProcess server("server", zu::test::kCameraStationScript,
                               {std::to_string(served.Id()), "/NS"});
    zu::test::TunnelRelay relay;
    tunnelRelay = &relay;
    const std::string setting = relay.Setting();
    zu::test::ZuProcess tunnelled("tunnelled", zu::test::kCameraStationScript,
                                  {std::to_string(served.Id()), "/NS"},
                                  [&setting] { setenv("ZU_IPX_SERVER", setting.c_str(), 1); });
    const pid_t echo = zu::test::RunInChild(Echo);
    if (zu::test::StationComesUp("127.0.0.1") &&
        zu::test::StationAnswersThroughTunnel(relay.Port(), 10000) && StartClient()) {
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
      status = 0;
    } else {
      std::fprintf(stderr, "netcam_bench: the serving program did not come up\n%s",
                   (server.Errors() + tunnelled.Errors()).c_str());
    }
    kill(echo, SIGTERM);
    zu::test::WaitForExit(echo, 5000);
  }
  return status;
}
