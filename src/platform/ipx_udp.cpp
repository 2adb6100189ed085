// IPX nodes and sockets as UDP/IPv4 addresses and ports; the source address found and kept.
#include "platform/ipx_udp.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/ipx.h"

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

// Asking the system costs five system calls, as much as the rest of a send; routes do not change
// from one packet to the next, so an answer is kept for a second, for a few destinations (a
// server answers several clients).
constexpr auto kRouteKept = std::chrono::seconds(1);
constexpr size_t kRoutesKept = 8;

struct KnownRoute {
  in_addr_t destination = 0;
  in_addr_t local = 0;
  std::chrono::steady_clock::time_point until;
};

std::array<KnownRoute, kRoutesKept> knownRoutes;

// A UDP socket connected to the destination is bound by the system to the source address it
// would send from; nothing travels. The probe is a socket of its own for each question, so
// that no other connection of the process or of a forked one can change the answer.
int AskRoute(const sockaddr_in& destination, sockaddr_in& local) {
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

}  // namespace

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

int LocalAddressTowards(const sockaddr_in& destination, sockaddr_in& local) {
  auto now = std::chrono::steady_clock::now();
  in_addr_t to = destination.sin_addr.s_addr;
  local = {};
  local.sin_family = AF_INET;
  for (const KnownRoute& route : knownRoutes)
    if (route.destination == to && now < route.until) {
      local.sin_addr.s_addr = route.local;
      return 0;
    }
  int error = AskRoute(destination, local);
  if (error != 0) return error;
  auto oldest = std::min_element(knownRoutes.begin(), knownRoutes.end(),
                                 [](const KnownRoute& a, const KnownRoute& b) { return a.until < b.until; });
  *oldest = {to, local.sin_addr.s_addr, now + kRouteKept};
  return 0;
}

uint8_t SendFailure(int error) {
  switch (error) {
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ECONNREFUSED:
    case EADDRNOTAVAIL:
    case EDESTADDRREQ:
    case EACCES:
    case EPERM:
      return kIpxUndeliverable;
    default:
      return kIpxNetworkFailure;
  }
}

}  // namespace zu::ipx

namespace zu {

bool IpxNodeOfAddress(const char* text, uint8_t node[6]) {
  sockaddr_in address{};
  if (inet_pton(AF_INET, text, &address.sin_addr) != 1) return false;
  ipx::NodeOf(address, node);
  return true;
}

}  // namespace zu
