// IPX test helpers: free socket numbers, blocks posted as the program posts them, a UDP peer.
#include "ipx_peer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/ipx_arrival.h"

namespace zu::test {

namespace {

void SetNode(uint8_t node[6], const uint8_t value[6]) { std::memcpy(node, value, 6); }

// High byte first, the order the header's socket fields have on the wire whatever the machine's
// own order: 0x4567 becomes 0x45, 0x67.
void SetSocket(uint8_t bytes[2], uint16_t socket) {
  bytes[0] = static_cast<uint8_t>(socket >> 8);
  bytes[1] = static_cast<uint8_t>(socket);
}

// Wipes the whole block before filling it, so callers set any further block fields afterwards. The
// block keeps pointers into `buffers`, which must therefore stay in place until the operation
// ends. `size` is the room for data in a listen and the exact data length in a send.
void Prepare(IpxBuffers& buffers, uint16_t socket, uint16_t size, IpxEventRoutine routine) {
  buffers.block = {};
  buffers.block.eventRoutine = routine;
  buffers.block.socket = socket;
  buffers.block.fragmentCount = 2;
  buffers.block.fragments[0] = {&buffers.header, static_cast<uint16_t>(kHeaderBytes)};
  buffers.block.fragments[1] = {buffers.data, size};
}

}  // namespace

// An IPX socket number doubles as a UDP port here. The zeroed address asks for port 0, so the
// kernel picks an unused one, and getsockname tells which.
uint16_t FreeSocketNumber() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no free UDP port");
  // The number is wanted for a later bind, which this descriptor would block if it stayed open.
  close(fd);
  return ntohs(address.sin_port);
}

void PostTestListen(IpxBuffers& buffers, uint16_t socket, uint16_t size, IpxEventRoutine routine) {
  buffers.header = {};
  Prepare(buffers, socket, size, routine);
  IpxListenForPacket(&buffers.block);
}

void PostTestSend(IpxBuffers& buffers, uint16_t socket, const uint8_t node[6], uint16_t toSocket,
                  const std::string& data, IpxEventRoutine routine) {
  // Checked before the buffers are touched; it also keeps the size within the copy below.
  if (data.size() > sizeof buffers.data) throw std::invalid_argument("data too long");
  Prepare(buffers, socket, static_cast<uint16_t>(data.size()), routine);
  SetNode(buffers.block.immediateAddress, node);
  buffers.header = {};
  buffers.header.packetType = kIpxPacketType;
  SetNode(buffers.header.destinationNode, node);
  SetSocket(buffers.header.destinationSocket, toSocket);
  std::memcpy(buffers.data, data.data(), data.size());
  IpxSendPacket(&buffers.block);
}

// Polls `inUse`, giving up control between looks so that the operation can advance. With `ms` 50
// it makes at most 5000 passes; with 0 it only reports the present state.
bool AwaitCompletion(const EventControlBlock& block, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Each pass waits at most a millisecond or so; the count bounds the loop should the clock not.
  for (int pass = 0; block.inUse != 0 && pass < 100 * ms; ++pass) {
    if (std::chrono::steady_clock::now() >= end) return false;
    IpxRelinquishControl();
  }
  // Also reached when the passes run out, so the block is looked at once more.
  return block.inUse == 0;
}

// Sends datagrams to its own port until one carries a stamp made on arrival rather than at the
// read. `ms` counts tries, each failed one followed by a sleep of a millisecond.
bool AwaitArrivalStamps(int ms) {
  UdpPeer station;
  int fd = station.Descriptor();
  if (!ipx::StampArrivals(fd)) return false;
  const std::vector<uint8_t> probe(1, 0);
  for (int pass = 0; pass < ms; ++pass) {
    station.SendTo(station.Port(), probe);
    // Taken between send and read: a stamp made only at the read would be later than this. Taken
    // after recvmsg, it would let such a stamp pass.
    int64_t sent = ipx::MomentNow().realNs;
    uint8_t byte;
    iovec part = {&byte, 1};
    alignas(cmsghdr) uint8_t control[ipx::kArrivalControlBytes];
    // Built anew for each try, because recvmsg overwrites the control length with what it
    // delivered.
    msghdr message = {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(fd, &message, 0) == 1 && ipx::ArrivalStamp(message) <= sent) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Forks at once, so `go` must exist already; the child then waits up to ten seconds. It exits with
// 0 once sent, 1 without a signal, 99 on an exception, and the caller has to collect it.
pid_t SendWhenSignalled(Pipe& go, uint16_t socket, const std::string& data) {
  return RunInChild([&] {
    if (!go.Await(10000)) return 1;
    UdpPeer station;
    station.SendTo(socket, LoopbackPacket(station.Port(), socket, data));
    return 0;
  });
}

std::vector<uint8_t> LoopbackPacket(uint16_t fromSocket, uint16_t toSocket, const std::string& data) {
  IpxHeader header = {};
  // The length counts header and data together: five characters give kHeaderBytes + 5.
  SetSocket(header.length, static_cast<uint16_t>(kHeaderBytes + data.size()));
  header.packetType = kIpxPacketType;
  SetNode(header.destinationNode, kLoopbackNode);
  SetSocket(header.destinationSocket, toSocket);
  SetNode(header.sourceNode, kLoopbackNode);
  SetSocket(header.sourceSocket, fromSocket);
  std::vector<uint8_t> packet(kHeaderBytes + data.size());
  std::memcpy(packet.data(), &header, kHeaderBytes);
  std::memcpy(packet.data() + kHeaderBytes, data.data(), data.size());
  return packet;
}

// Bytes 0x01, 0x02 give 0x0102, or 258; an index past the end throws.
uint16_t BigEndianAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1));
}

void SetBigEndianAt(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  SetSocket(&bytes.at(at), value);
}

UdpPeer::UdpPeer(uint16_t port) {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  // Without SO_BROADCAST the kernel refuses sends to a broadcast address. Port 0 binds to any free
  // port, so the real number is read back.
  if (fd_ < 0 || setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0 ||
      bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot bind the test station's UDP socket");
  port_ = ntohs(address.sin_port);
}

UdpPeer::~UdpPeer() { close(fd_); }

void UdpPeer::SendTo(uint16_t port, const std::vector<uint8_t>& bytes, const char* address) {
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &to.sin_addr) != 1 ||
      sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
    throw std::runtime_error(std::string("cannot send to ") + address);
}

// Takes one datagram. On false `bytes` and `from` keep their old contents; an empty datagram
// returns true with `bytes` empty.
bool UdpPeer::Receive(std::vector<uint8_t>& bytes, int ms, sockaddr_in* from) {
  pollfd watched = {fd_, POLLIN, 0};
  if (poll(&watched, 1, ms) != 1) return false;
  uint8_t buffer[2048];
  sockaddr_in sender = {};
  socklen_t length = sizeof sender;
  ssize_t size = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &length);
  if (size < 0) return false;
  bytes.assign(buffer, buffer + size);
  if (from != nullptr) *from = sender;
  return true;
}

}  // namespace zu::test
