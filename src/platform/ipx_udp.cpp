#include "platform/ipx_udp.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zu::ipx {

namespace {

constexpr const char* kDefaultBroadcast = "255.255.255.255";

// A network whose broadcast address is not the limited broadcast (or a test on one machine,
// which uses the loopback network's) names its own.
int BroadcastAddress(in_addr& address) {
  const char* named = std::getenv("ZU_IPX_BROADCAST");
  if (named == nullptr || *named == '\0') named = kDefaultBroadcast;
  return inet_pton(AF_INET, named, &address) == 1 ? 0 : EDESTADDRREQ;
}

}  // namespace

uint16_t ReadBigEndian(const uint8_t bytes[2]) {
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

void WriteBigEndian(uint16_t value, uint8_t bytes[2]) {
  bytes[0] = static_cast<uint8_t>(value >> 8);
  bytes[1] = static_cast<uint8_t>(value);
}

int DestinationOf(const uint8_t node[6], uint16_t socket, sockaddr_in& destination) {
  destination = {};
  destination.sin_family = AF_INET;
  destination.sin_port = htons(socket);
  if (std::equal(node, node + 6, kBroadcastNode)) return BroadcastAddress(destination.sin_addr);
  if (node[4] != 0 || node[5] != 0) return EHOSTUNREACH;
  std::memcpy(&destination.sin_addr.s_addr, node, 4);  // both in network order
  return 0;
}

void NodeOf(const sockaddr_in& address, uint8_t node[6]) {
  std::memcpy(node, &address.sin_addr.s_addr, 4);
  node[4] = node[5] = 0;
}

// A UDP socket connected to the destination is bound by the system to the source address it
// would send from; nothing travels. The probe is a socket of its own for each question, so
// that no other connection of the process or of a forked one can change the answer.
int LocalAddressTowards(const sockaddr_in& destination, sockaddr_in& local) {
  int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return errno;
  int yes = 1;
  int error = 0;
  socklen_t length = sizeof local;
  if (setsockopt(probe, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0 ||
      connect(probe, reinterpret_cast<const sockaddr*>(&destination), sizeof destination) != 0 ||
      getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    error = errno;
  close(probe);
  return error;
}

}  // namespace zu::ipx
