// One request and its reply between two processes on this machine: through the IPX driver
// (a 12-byte request, a 546-byte reply, as a block of the network camera travels), waiting as
// the program waits or in Relinquish Control alone, and the same two datagrams between bare UDP
// sockets in the same run, which is what the driver costs over.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "ipx_peer.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"

namespace {

using zu::test::IpxBuffers;

constexpr uint16_t kRequestBytes = 12;
constexpr uint16_t kReplyBytes = 546;
// An echoing peer that has heard nothing for this long is left over from an ended run.
constexpr int kPeerPatienceMs = 10000;
constexpr uint32_t kTimeoutTicks = 72;

uint16_t driverPeerSocket = 0;
uint16_t clientSocket = 0;
uint16_t udpPeerPort = 0;

// The peer answers through its own driver, as the camera server does, and listens again before
// it replies: a request that found no listen posted would be lost.
int EchoThroughDriver(zu::test::Pipe& ready) {
  if (zu::IpxOpenSocket(driverPeerSocket) != zu::kIpxDone) return 1;
  IpxBuffers requests[2], reply;
  zu::test::PostTestListen(requests[0], driverPeerSocket, kRequestBytes);
  ready.Signal();
  for (int next = 1;; next ^= 1) {
    IpxBuffers& request = requests[next ^ 1];
    if (!zu::test::AwaitCompletion(request.block, kPeerPatienceMs)) return 0;
    zu::test::PostTestListen(requests[next], driverPeerSocket, kRequestBytes);
    zu::test::PostTestSend(reply, clientSocket, request.block.immediateAddress, clientSocket,
                           std::string(kReplyBytes, 'S'));
    if (!zu::test::AwaitCompletion(reply.block, kPeerPatienceMs)) return 2;
  }
}

int EchoThroughUdp(zu::test::Pipe& ready) {
  zu::test::UdpPeer station(udpPeerPort);
  ready.Signal();
  std::vector<uint8_t> request;
  sockaddr_in from;
  const std::vector<uint8_t> reply(30 + kReplyBytes, 'S');
  while (station.Receive(request, kPeerPatienceMs, &from)) station.SendTo(ntohs(from.sin_port), reply);
  return 0;
}

pid_t StartPeer(int (*echo)(zu::test::Pipe&)) {
  zu::test::Pipe ready;
  pid_t pid = zu::test::RunInChild([&] {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return echo(ready);
  });
  if (!ready.Await(10000)) std::abort();
  return pid;
}

// The client's wait for the reply: Relinquish Control alone, or, as the program waits, a look at
// the clock (a poll point of the headless platform, held to real time while a socket is open)
// before each Relinquish Control.
bool AwaitReply(const zu::EventControlBlock& listen, bool atPollPoints) {
  if (!atPollPoints) return zu::test::AwaitCompletion(listen);
  uint32_t start = zu::BiosTicks();
  while (listen.inUse != 0) {
    if (zu::BiosTicks() - start > kTimeoutTicks) return false;
    zu::IpxRelinquishControl();
  }
  return true;
}

// Argument: 1 when the client waits at poll points.
void BM_IpxRoundTrip(benchmark::State& state) {
  if (!zu::IpxSocketsOpen() && zu::IpxOpenSocket(clientSocket) != zu::kIpxDone) std::abort();
  IpxBuffers listen, send;
  for (auto _ : state) {
    zu::test::PostTestListen(listen, clientSocket, kReplyBytes);
    zu::test::PostTestSend(send, clientSocket, zu::test::kLoopbackNode, driverPeerSocket,
                           std::string(kRequestBytes, 'C'));
    while (send.block.inUse != 0) zu::IpxRelinquishControl();
    if (!AwaitReply(listen.block, state.range(0) != 0) || listen.block.completionCode != zu::kIpxDone) {
      state.SkipWithError("no reply");
      break;
    }
  }
}
BENCHMARK(BM_IpxRoundTrip)->ArgName("pollpoints")->Arg(0)->Arg(1)->UseRealTime();

void BM_UdpRoundTrip(benchmark::State& state) {
  static zu::test::UdpPeer client;
  const std::vector<uint8_t> request(30 + kRequestBytes, 'C');
  std::vector<uint8_t> reply;
  for (auto _ : state) {
    client.SendTo(udpPeerPort, request);
    if (!client.Receive(reply, 5000)) {
      state.SkipWithError("no reply");
      break;
    }
  }
}
BENCHMARK(BM_UdpRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("ZU_IPX_BROADCAST", "127.255.255.255", 1);
  zu::headless::Install();
  zu::headless::SetIdleMs(UINT32_MAX);  // the clock is read, no input is waited for
  driverPeerSocket = zu::test::FreeSocketNumber();
  clientSocket = zu::test::FreeSocketNumber();
  udpPeerPort = zu::test::FreeSocketNumber();
  pid_t peers[] = {StartPeer(EchoThroughDriver), StartPeer(EchoThroughUdp)};
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (pid_t peer : peers) {
    kill(peer, SIGTERM);
    zu::test::WaitForExit(peer, 5000);
  }
}
