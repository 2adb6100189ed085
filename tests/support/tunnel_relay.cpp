// A tunnel server of the tests' own: stations registered by address, packets forwarded by node.
#include "tunnel_relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/byteorder.h"

namespace zu::test {

namespace {

// Plays both sides of IPX carried in UDP. A station registers by sending a packet for socket 2
// with an all-zero destination node; the relay answers with a node built from the sender's address
// and port, and from then on forwards packets by destination node. The relay works on its own
// thread: the mutex guards the station and registration lists it shares with the test, while
// atomics carry the stop flags and the forwarded count.
constexpr uint16_t kTunnelSocket = 2;
constexpr size_t kHeader = 30;
constexpr size_t kDestinationNode = 10, kDestinationSocket = 16, kSourceNode = 22;
constexpr uint8_t kEvery[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// How long one look for a datagram lasts: the time the relay takes to notice it is stopped.
constexpr int kLookMs = 20;
constexpr int kRegistrationRepeatMs = 100;

bool SameNode(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 6) == 0; }

}  // namespace

std::vector<uint8_t> TunnelPacket(const uint8_t destination[6], uint16_t destinationSocket,
                                  const uint8_t source[6], uint16_t sourceSocket,
                                  const std::string& data) {
  std::vector<uint8_t> packet(kHeader + data.size());
  WriteBe16(&packet[0], 0xFFFF);
  // The length counts the header too: 5 bytes of data give 35. Fields not written here stay zero,
  // as the vector starts zeroed.
  WriteBe16(&packet[2], static_cast<uint16_t>(kHeader + data.size()));
  std::memcpy(&packet[kDestinationNode], destination, 6);
  WriteBe16(&packet[kDestinationSocket], destinationSocket);
  std::memcpy(&packet[kSourceNode], source, 6);
  WriteBe16(&packet[28], sourceSocket);
  std::copy(data.begin(), data.end(), packet.begin() + kHeader);
  return packet;
}

void TunnelNodeOf(const sockaddr_in& address, uint8_t node[6]) {
  std::memcpy(node, &address.sin_addr.s_addr, 4);
  std::memcpy(node + 4, &address.sin_port, 2);
}

TunnelStation::TunnelStation(uint16_t port, int patienceMs) {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in server = {};
  server.sin_family = AF_INET;
  server.sin_port = htons(port);
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Connecting a UDP socket sends nothing; it lets only this server's datagrams in and makes a
  // refused port show up as an error on the socket.
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) return;
  static constexpr uint8_t kNobody[6] = {};
  const std::vector<uint8_t> registration =
      TunnelPacket(kNobody, kTunnelSocket, kNobody, kTunnelSocket);
  std::vector<uint8_t> reply;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  // The deadline is checked only between tries, and a failed try can wait and then sleep, so the
  // constructor may overrun patienceMs by about 200 ms.
  while (!joined_ && std::chrono::steady_clock::now() < end) {
    Send(registration);
    // Receive accepts nothing shorter than a header, so the reply can be indexed here without a
    // size check.
    joined_ = Receive(reply, kRegistrationRepeatMs) &&
              ReadBe16(&reply[kDestinationSocket]) == kTunnelSocket;
    // Refused at once while nothing listens yet: the next try waits its turn.
    if (!joined_) std::this_thread::sleep_for(std::chrono::milliseconds(kRegistrationRepeatMs));
  }
  if (joined_) std::memcpy(node_, &reply[kDestinationNode], 6);
}

TunnelStation::~TunnelStation() {
  if (fd_ >= 0) close(fd_);
}

void TunnelStation::Send(const std::vector<uint8_t>& packet) {
  send(fd_, packet.data(), packet.size(), 0);
}

bool TunnelStation::Receive(std::vector<uint8_t>& packet, int ms) {
  pollfd ready = {fd_, POLLIN, 0};
  if (poll(&ready, 1, ms) <= 0) return false;
  packet.resize(1500);
  const ssize_t size = recv(fd_, packet.data(), packet.size(), 0);
  // Also covers recv's -1 after a refused send. The packet then stays at 1500 bytes without
  // meaning, so use it only when the result is true.
  if (size < static_cast<ssize_t>(kHeader)) return false;
  packet.resize(static_cast<size_t>(size));
  return true;
}

TunnelRelay::TunnelRelay() {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address lets the system choose a free one; getsockname tells which.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

TunnelRelay::~TunnelRelay() {
  // The order matters: the thread must have ended before the descriptor is closed under it, and
  // closed_ tells whether Serve closed it already.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0 && !closed_) close(fd_);
}

// Kept as a total: with 3 forwarded, StopAfter(2) stores 5. The initial -1 means no limit.
void TunnelRelay::StopAfter(int packets) { stopAt_ = forwarded_ + packets; }

size_t TunnelRelay::Stations() {
  std::lock_guard lock(mutex_);
  return stations_.size();
}

std::vector<std::vector<uint8_t>> TunnelRelay::Registrations() {
  std::lock_guard lock(mutex_);
  return registrations_;
}

// Runs until the test ends it, or until it has forwarded what it was told to: then its socket
// closes, as a server's does when it stops.
void TunnelRelay::Serve() {
  while (!stopping_) {
    // Looked at before each wait, so a limit set while the relay is idle takes effect within
    // kLookMs.
    if (stopAt_ >= 0 && forwarded_ >= stopAt_) {
      close(fd_);
      // Set after the close, so a test that sees Stopped() finds the port already shut.
      closed_ = true;
      return;
    }
    pollfd ready = {fd_, POLLIN, 0};
    if (poll(&ready, 1, kLookMs) <= 0) continue;
    std::vector<uint8_t> packet(1500);
    sockaddr_in from = {};
    socklen_t length = sizeof from;
    const ssize_t size = recvfrom(fd_, packet.data(), packet.size(), 0,
                                  reinterpret_cast<sockaddr*>(&from), &length);
    if (size < static_cast<ssize_t>(kHeader)) continue;
    packet.resize(static_cast<size_t>(size));
    static constexpr uint8_t kNobody[6] = {};
    // Both conditions are needed: a packet for socket 2 that names a real node is forwarded like
    // any other.
    if (ReadBe16(&packet[kDestinationSocket]) == kTunnelSocket &&
        SameNode(&packet[kDestinationNode], kNobody))
      Register(from, packet);
    else
      Forward(packet);
  }
}

// The reply carries the station's node in its destination, on network 0.
void TunnelRelay::Register(const sockaddr_in& from, const std::vector<uint8_t>& packet) {
  std::lock_guard lock(mutex_);
  registrations_.push_back(packet);
  uint8_t node[6];
  TunnelNodeOf(from, node);
  // A station repeats its registration until answered. Listing it twice would deliver each
  // broadcast to it twice, but every repeat still gets a reply.
  const bool known = std::any_of(stations_.begin(), stations_.end(), [&](const sockaddr_in& s) {
    uint8_t other[6];
    TunnelNodeOf(s, other);
    return SameNode(node, other);
  });
  if (!known) stations_.push_back(from);
  static constexpr uint8_t kServerNode[6] = {};
  const std::vector<uint8_t> reply = TunnelPacket(node, kTunnelSocket, kServerNode, kTunnelSocket);
  sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
}

// To the station whose node the destination names, or to every station but the sender.
void TunnelRelay::Forward(const std::vector<uint8_t>& packet) {
  std::lock_guard lock(mutex_);
  const uint8_t* to = &packet[kDestinationNode];
  const bool everyone = SameNode(to, kEvery);
  for (const sockaddr_in& station : stations_) {
    uint8_t node[6];
    TunnelNodeOf(station, node);
    // The sender is known by the source node in the header. With stations A, B and C, a broadcast
    // from A reaches B and C, and a packet for B reaches B alone.
    if (everyone ? SameNode(node, &packet[kSourceNode]) : !SameNode(node, to)) continue;
    sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&station),
           sizeof station);
  }
  // Counts packets, not copies: a broadcast to two stations adds one, and so does a packet whose
  // node matches nobody.
  ++forwarded_;
}

}  // namespace zu::test
