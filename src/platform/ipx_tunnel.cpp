// Registration with an IPX tunnel server, packets sent through it, its echo answered.
#include "platform/ipx_tunnel.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/byteorder.h"
#include "platform/ipx_arrival.h"
#include "platform/ipx_packet.h"
#include "platform/ipx_udp.h"

namespace zu::ipx {

namespace {

using Clock = std::chrono::steady_clock;

// A registration that found no answer is sent again this often while the patience lasts: one
// lost datagram should not leave a station without IPX.
constexpr int kJoinRepeatMs = 1000;
// Home routers forget a UDP mapping after as little as half a minute of silence; a station
// that has sent nothing for this long sends a packet to itself through the server.
constexpr auto kKeepAlive = std::chrono::seconds(15);
// How often a poll point looks after the tunnel at most: the clock is cheap, the rest is not.
constexpr auto kTendEvery = std::chrono::milliseconds(250);
// Datagrams answered at one look while no socket is open.
constexpr int kTendBatch = 32;
// The node of nobody: a registration's source and destination.
constexpr uint8_t kNobody[6] = {};

enum class Joining { NotTried, Joined, Absent };

struct Tunnel {
  bool chosen = false;
  Joining state = Joining::NotTried;
  int fd = -1;
  uint8_t node[6] = {};
  Clock::time_point lastSent;
  Clock::time_point nextTend;
};

Tunnel tunnel;

const char* ServerSetting() { return std::getenv("ZU_IPX_SERVER"); }

void Refuse(const char* why) {
  std::fprintf(stderr, "zu: IPX tunnel server \"%s\": %s; IPX is absent\n", ServerSetting(), why);
  tunnel.state = Joining::Absent;
  if (tunnel.fd >= 0) close(tunnel.fd);
  tunnel.fd = -1;
}

// HOST or HOST:PORT; false with `why` when the port is no number of 1 … 65535.
bool SplitSetting(const std::string& setting, std::string& host, std::string& port) {
  const size_t colon = setting.rfind(':');
  host = setting.substr(0, colon);
  port = colon == std::string::npos ? std::to_string(kTunnelDefaultPort)
                                     : setting.substr(colon + 1);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), digit))
    return false;
  const long number = std::strtol(port.c_str(), nullptr, 10);
  return !host.empty() && number >= 1 && number <= 65535;
}

// A UDP socket connected to the server: the system then hands it only the server's datagrams,
// and reports a server that refuses them.
bool Connect(std::string& why) {
  std::string host, port;
  if (!SplitSetting(ServerSetting(), host, port)) {
    why = "not HOST or HOST:PORT with a port of 1 to 65535";
    return false;
  }
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); error != 0) {
    why = std::string("the host is not found (") + gai_strerror(error) + ")";
    return false;
  }
  tunnel.fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const bool connected = tunnel.fd >= 0 && StampArrivals(tunnel.fd) &&
                         connect(tunnel.fd, found->ai_addr, found->ai_addrlen) == 0;
  if (!connected) why = std::string("no UDP socket towards it (") + std::strerror(errno) + ")";
  freeaddrinfo(found);
  return connected;
}

// A packet of the tunnel's own: header only, socket 2 at both ends, packet type 0.
void SendOwnPacket(const uint8_t destination[6], const uint8_t source[6]) {
  IpxHeader header = {};
  WriteBe16(header.checksum, 0xFFFF);
  WriteBe16(header.length, sizeof header);
  std::memcpy(header.destinationNode, destination, 6);
  WriteBe16(header.destinationSocket, kTunnelSocket);
  std::memcpy(header.sourceNode, source, 6);
  WriteBe16(header.sourceSocket, kTunnelSocket);
  if (send(tunnel.fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header))
    tunnel.lastSent = Clock::now();
}

// The server's answer to a registration: the tunnel's socket, and the node it assigned in the
// destination (neither nobody's nor everybody's).
bool IsRegistrationReply(const uint8_t* packet, ssize_t size) {
  if (size < static_cast<ssize_t>(kHeaderBytes)) return false;
  IpxHeader header;
  std::memcpy(&header, packet, kHeaderBytes);
  return ReadBe16(header.destinationSocket) == kTunnelSocket &&
         !std::equal(kNobody, kNobody + 6, header.destinationNode) &&
         !std::equal(kBroadcastNode, kBroadcastNode + 6, header.destinationNode);
}

// Sends the registration (an all-zero header to socket 2) and waits for the reply, sending again
// each second: "" once joined, or why not.
std::string Register() {
  const auto end = Clock::now() + std::chrono::milliseconds(kTunnelJoinPatienceMs);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    SendOwnPacket(kNobody, kNobody);
    const auto repeat = std::min(end, now + std::chrono::milliseconds(kJoinRepeatMs));
    for (auto at = now; at < repeat; at = Clock::now()) {
      pollfd ready = {tunnel.fd, POLLIN, 0};
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(repeat - at).count();
      if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
      uint8_t packet[kIpxMaxPacket];
      const ssize_t size = recv(tunnel.fd, packet, sizeof packet, 0);
      if (size < 0 && errno == ECONNREFUSED) return "it refuses (nothing listens at that port)";
      if (!IsRegistrationReply(packet, size)) continue;
      std::memcpy(tunnel.node, reinterpret_cast<IpxHeader*>(packet)->destinationNode, 6);
      return "";
    }
  }
  return "no answer to the registration within " + std::to_string(kTunnelJoinPatienceMs / 1000) +
         " s";
}

void Join() {
  std::string why;
  if (!Connect(why)) return Refuse(why.c_str());
  why = Register();
  if (!why.empty()) return Refuse(why.c_str());
  tunnel.state = Joining::Joined;
}

// An echo request is a header to socket 2 at every node; the answer goes back to its sender.
bool AnswerEcho(const IpxHeader& header) {
  if (ReadBe16(header.destinationSocket) != kTunnelSocket) return false;
  if (std::equal(kBroadcastNode, kBroadcastNode + 6, header.destinationNode) &&
      !std::equal(tunnel.node, tunnel.node + 6, header.sourceNode))
    SendOwnPacket(header.sourceNode, tunnel.node);
  return true;
}

}  // namespace

bool ChooseTunnel() {
  const char* setting = ServerSetting();
  tunnel.chosen = setting != nullptr && *setting != '\0';
  return tunnel.chosen;
}

bool TunnelChosen() { return tunnel.chosen; }

bool TunnelJoined() {
  if (tunnel.state == Joining::NotTried) Join();
  return tunnel.state == Joining::Joined;
}

int TunnelEndpoint() {
  if (!TunnelJoined()) return -1;
  return fcntl(tunnel.fd, F_DUPFD_CLOEXEC, 0);
}

void TunnelNode(uint8_t node[6]) { std::memcpy(node, tunnel.node, 6); }

uint8_t TunnelTransmit(EventControlBlock& block, size_t total) {
  FillHeader(block, tunnel.node, total);
  uint8_t packet[kIpxMaxPacket];
  Gather(block, packet);
  if (send(tunnel.fd, packet, total, 0) < 0) return SendFailure(errno);
  tunnel.lastSent = Clock::now();
  return kIpxDone;
}

bool TunnelArrival(const uint8_t* packet, size_t size, uint16_t& socket) {
  if (size < kHeaderBytes) return false;
  IpxHeader header;
  std::memcpy(&header, packet, kHeaderBytes);
  if (AnswerEcho(header)) return false;
  socket = ReadBe16(header.destinationSocket);
  return true;
}

bool TunnelHeaderPlausible(const IpxHeader& header) {
  const uint8_t* to = header.destinationNode;
  const uint8_t* from = header.sourceNode;
  const bool forUs = std::equal(to, to + 6, tunnel.node) || std::equal(to, to + 6, kBroadcastNode);
  return forUs && !std::equal(from, from + 6, tunnel.node) &&
         !std::equal(from, from + 6, kBroadcastNode);
}

void TunnelTend(bool socketsOpen) {
  if (tunnel.state != Joining::Joined) return;
  const auto now = Clock::now();
  if (now < tunnel.nextTend) return;
  tunnel.nextTend = now + kTendEvery;
  if (now - tunnel.lastSent >= kKeepAlive) SendOwnPacket(tunnel.node, tunnel.node);
  if (socketsOpen) return;  // the driver reads them then, and answers echo requests itself
  uint8_t packet[kIpxMaxPacket];
  uint16_t socket = 0;
  for (int k = 0; k < kTendBatch; ++k) {
    const ssize_t size = recv(tunnel.fd, packet, sizeof packet, MSG_DONTWAIT);
    if (size < 0 && errno != ECONNREFUSED) break;
    if (size >= 0) TunnelArrival(packet, static_cast<size_t>(size), socket);
  }
}

}  // namespace zu::ipx
