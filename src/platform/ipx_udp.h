// How IPX addresses travel over UDP/IPv4: a node is an IPv4 address followed by two zero bytes,
// the node FF FF FF FF FF FF is the broadcast address of ZU_IPX_BROADCAST, and a socket is the
// UDP port of the same number.
#pragma once

#include <netinet/in.h>

#include <cstdint>

namespace zu::ipx {

inline constexpr uint8_t kBroadcastNode[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The UDP destination of `node` at `socket`: 0 on success, or the errno that makes it
// unreachable (a node that is no IPv4 station, an unreadable broadcast address).
int DestinationOf(const uint8_t node[6], uint16_t socket, sockaddr_in& destination);
// The node of an IPv4 station.
void NodeOf(const sockaddr_in& address, uint8_t node[6]);
// The address this station sends from towards `destination`, as the system's routing chooses
// it: 0 on success, or the errno of the failure (no route).
int LocalAddressTowards(const sockaddr_in& destination, sockaddr_in& local);
// The completion code of a send that failed with `error`: undeliverable when it names a
// station that cannot be reached, a network failure otherwise.
uint8_t SendFailure(int error);

}  // namespace zu::ipx
