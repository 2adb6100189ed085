// A station over UDP: camera packets built and read, sent with IPX headers, received in time.
#include "peer_station.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "tunnel_relay.h"

namespace zu::test {

namespace {

using Clock = std::chrono::steady_clock;

// How long a station coming up is given to answer one request before it is asked again.
constexpr int kAskEveryMs = 200;

sockaddr_in Address(const std::string& address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

void PutNode(uint8_t* node, const sockaddr_in& a) {
  std::memcpy(node, &a.sin_addr, 4);
  node[4] = node[5] = 0;
}

// The address the system sends from towards `to`: a connected socket is bound to it, and
// nothing travels.
sockaddr_in SourceTowards(const sockaddr_in& to) {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  const int on = 1;
  // Without this option, connecting to a broadcast address is refused and no source address would
  // be chosen.
  setsockopt(probe, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  getsockname(probe, reinterpret_cast<sockaddr*>(&local), &size);
  close(probe);
  return local;
}

// Clamped at zero because poll takes a negative timeout as "wait for ever". The cast drops
// fractions, so less than a millisecond left counts as none.
int MsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

}  // namespace

// Data shorter than six bytes gives an empty string, which equals no six-letter tag.
std::string Datagram::Tag() const {
  return data.size() < 6 ? std::string() : std::string(data.begin(), data.begin() + 6);
}

uint32_t Datagram::Number() const {
  if (data.size() < 10) return 0;
  // The top byte is widened to unsigned first: shifted as an int, a value of 0x80 or more would
  // reach the sign bit. Bytes 00 00 04 00 read as 262144.
  return data[6] | data[7] << 8 | data[8] << 16 | static_cast<uint32_t>(data[9]) << 24;
}

uint16_t Datagram::Count() const {
  return data.size() < 12 ? 0 : static_cast<uint16_t>(data[10] | data[11] << 8);
}

// Overwrites in place, so the packet must already hold at least 10 bytes.
void PutLittleEndian(std::vector<uint8_t>& packet, uint32_t number) {
  for (int i = 0; i < 4; ++i) packet[6 + i] = static_cast<uint8_t>(number >> 8 * i);
}

std::vector<uint8_t> CameraPacket(const std::string& tag, uint32_t number, uint16_t count,
                                  size_t extra, uint8_t fill) {
  std::vector<uint8_t> p(12 + extra, fill);
  // A tag longer than six letters is cut; after a shorter one the remaining tag bytes keep `fill`.
  std::memcpy(p.data(), tag.data(), std::min<size_t>(tag.size(), 6));
  PutLittleEndian(p, number);
  p[10] = static_cast<uint8_t>(count);
  p[11] = static_cast<uint8_t>(count >> 8);
  return p;
}

std::vector<uint8_t> ConnectionRequest() { return CameraPacket("CLIENT", 0xA5A5A5A5u, 0xA5A5); }

std::vector<uint8_t> BlockReply(const Datagram& request, const std::vector<uint8_t>& frame) {
  std::vector<uint8_t> reply = CameraPacket("SERVER", request.Number(), request.Count(), 534);
  const size_t offset = request.Number();
  const size_t n = std::min<size_t>(request.Count(), 534);
  // A block that does not fit wholly in the frame stays zero instead of being cut. With a
  // 262144-byte frame and a count of 534, offset 261610 is the last one copied.
  if (offset + n <= frame.size()) std::copy_n(frame.begin() + offset, n, reply.begin() + 12);
  return reply;
}

PeerStation::PeerStation(const std::string& address, uint16_t port) : port_(port) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  const int on = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sockaddr_in a = Address(address, port);
  // The descriptor is kept only after a successful bind, so Bound() is false after either failure
  // and the destructor has nothing to close.
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    descriptor_ = s;
    anyAddress_ = a.sin_addr.s_addr == htonl(INADDR_ANY);
    PutNode(node_, a);
  } else if (s >= 0) {
    close(s);
  }
}

PeerStation::~PeerStation() {
  if (descriptor_ >= 0) close(descriptor_);
}

void PeerStation::Send(const std::string& address, uint16_t port, const std::vector<uint8_t>& data) {
  const sockaddr_in to = Address(address, port);
  std::vector<uint8_t> packet(kHeaderBytes, 0);
  const size_t length = kHeaderBytes + data.size();
  packet[0] = packet[1] = 0xFF;
  // Header numbers are big-endian, unlike the camera fields behind them. The length includes the
  // header: a 12-byte request gives 42, stored as 00 2A.
  packet[2] = static_cast<uint8_t>(length >> 8);
  packet[3] = static_cast<uint8_t>(length);
  packet[5] = 4;
  PutNode(&packet[10], to);
  packet[16] = static_cast<uint8_t>(port >> 8);
  packet[17] = static_cast<uint8_t>(port);
  // The receiving driver takes only packets whose source node is the address they came from.
  if (anyAddress_) PutNode(&packet[22], SourceTowards(to));
  else std::memcpy(&packet[22], node_, 6);
  packet[28] = static_cast<uint8_t>(port_ >> 8);
  packet[29] = static_cast<uint8_t>(port_);
  packet.insert(packet.end(), data.begin(), data.end());
  sendto(descriptor_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
         sizeof to);
}

// The address is the UDP sender's, not the node in the IPX header; the port is the caller's
// choice, not the one the request came from.
void PeerStation::ReplyTo(const Datagram& request, uint16_t port, const std::vector<uint8_t>& data) {
  char address[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &request.from.sin_addr, address, sizeof address);
  Send(address, port, data);
}

std::optional<Datagram> PeerStation::Receive(int timeoutMs) {
  pollfd watch{descriptor_, POLLIN, 0};
  if (descriptor_ < 0 || poll(&watch, 1, timeoutMs) != 1) return std::nullopt;
  uint8_t buffer[2048];
  Datagram d;
  socklen_t size = sizeof d.from;
  const ssize_t got = recvfrom(descriptor_, buffer, sizeof buffer, 0,
                               reinterpret_cast<sockaddr*>(&d.from), &size);
  // Covers a failed read (-1) as well as a datagram too short for a header, which is consumed and
  // lost. Exactly 30 bytes is valid and gives empty `data`.
  if (got < kHeaderBytes) return std::nullopt;
  d.header.assign(buffer, buffer + kHeaderBytes);
  d.data.assign(buffer + kHeaderBytes, buffer + got);
  return d;
}

std::optional<Datagram> PeerStation::ReceivePumping(const std::function<void()>& pump,
                                                   int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The pump and one look happen even with a timeout of zero. The look must not block, since the
  // program's side advances only inside `pump`.
  do {
    pump();
    if (auto d = Receive(0)) return d;
  } while (MsLeft(end) > 0);
  return std::nullopt;
}

PlayedStation::PlayedStation(Answer answer, const std::string& address, uint16_t port,
                             int lifetimeMs)
    : station_(address, port), answer_(std::move(answer)) {
  // Started in the body, when every member the thread uses has been constructed.
  thread_ = std::thread([this, lifetimeMs] {
    const auto end = Clock::now() + std::chrono::milliseconds(lifetimeMs);
    while (!stop_ && MsLeft(end) > 0) {
      // Short waits let the loop notice `stop_` within about 20 ms, which bounds the destructor's
      // join.
      std::optional<Datagram> d = station_.Receive(std::min(20, MsLeft(end)));
      if (!d) continue;
      {
        // Recorded before answering, so a request is already listed when its reply arrives. The
        // lock is released first, so `answer_` may call Requests() without deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(*d);
      }
      answer_(station_, *d);
    }
  });
}

PlayedStation::~PlayedStation() {
  stop_ = true;
  thread_.join();
}

std::vector<Datagram> PlayedStation::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool StationAnswers(const std::string& address, int timeoutMs) {
  PeerStation asking("0.0.0.0", kClientPort);
  asking.Send(address, kServerPort, ConnectionRequest());
  // Whatever arrives with a full header counts as an answer; the tag is not checked here.
  return asking.Receive(timeoutMs).has_value();
}

bool StationComesUp(const std::string& address) {
  for (int tries = 0; tries < 100; ++tries)
    if (StationAnswers(address, kAskEveryMs)) return true;
  return false;
}

bool StationAnswersThroughTunnel(uint16_t port, int patienceMs) {
  static constexpr uint8_t kEvery[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  TunnelStation asking(port, patienceMs);
  if (!asking.Joined()) return false;
  const std::vector<uint8_t> request = ConnectionRequest();
  const std::string data(request.begin(), request.end());
  std::vector<uint8_t> reply;
  // Counts rounds, not elapsed time: a patience of 10000 allows 50 requests, and packets other
  // than a "SERVER" reply can lengthen a round.
  for (int waited = 0; waited < patienceMs; waited += kAskEveryMs) {
    asking.Send(TunnelPacket(kEvery, kServerPort, asking.Node(), kClientPort, data));
    while (asking.Receive(reply, kAskEveryMs))
      if (reply.size() >= kHeaderBytes + 6u && std::memcmp(&reply[kHeaderBytes], "SERVER", 6) == 0)
        return true;
  }
  return false;
}

std::vector<uint8_t> PatternFrame(uint8_t seed) {
  std::vector<uint8_t> frame(512 * 512);
  // Neighbours differ by 7 or a little more, but a row adds 512 * 7 = 3584, a multiple of 256, so
  // the row term is what tells rows apart. Rows repeat after 256 of them, and the 4099 term
  // separates the two halves. With seed 3, bytes 0, 1 and 512 are 3, 10 and 16.
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<uint8_t>(seed + i * 7 + i / 512 * 13 + i / 4099);
  return frame;
}

}  // namespace zu::test
