// The IPX driver's second carriage: IPX packets, whole, carried as UDP datagrams through a tunnel
// server of the kind DOSBox runs (ZU_IPX_SERVER=HOST[:PORT]), which gives this station its node
// (the IPv4 address and UDP port it sees us at) and forwards each packet to its destination node,
// or to every other station for the broadcast node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ipx.h"

namespace zu::ipx {

// The port a tunnel server listens on unless ZU_IPX_SERVER names another.
inline constexpr uint16_t kTunnelDefaultPort = 213;
// The socket of the tunnel's own packets: registration, echo and keep-alive.
inline constexpr uint16_t kTunnelSocket = 2;
// How long registration may take before the driver counts as absent.
inline constexpr int kTunnelJoinPatienceMs = 3000;

// Whether ZU_IPX_SERVER chooses this carriage: read again each time the program looks for its
// driver, and kept for the calls in between, which come at every packet.
bool ChooseTunnel();
bool TunnelChosen();
// Registers with the server at the first call: true once this station has its node. A station
// that cannot register says why on standard error, once, and has no IPX for the rest of the run.
bool TunnelJoined();
// A descriptor of the tunnel's socket for one IPX socket (a duplicate, closed with it): readable
// while a forwarded datagram waits. -1 when not joined.
int TunnelEndpoint();
// The node the server assigned.
void TunnelNode(uint8_t node[6]);
// Sends the block's packet through the server with this station's node as its source; the
// completion code.
uint8_t TunnelTransmit(EventControlBlock& block, size_t total);
// For a datagram read from the tunnel: false when it is the tunnel's own (an echo request is
// answered here) or too short to name a socket; otherwise `socket` is the one its header names.
bool TunnelArrival(const uint8_t* packet, size_t size, uint16_t& socket);
// Whether a forwarded packet's header is one this station would be handed: addressed to its
// node or to every node, from another station of the network.
bool TunnelHeaderPlausible(const IpxHeader& header);
// Called at poll points: keeps the server's (and any NAT's) record of this station alive, and
// while no IPX socket is open, answers the echo requests that have come.
void TunnelTend(bool socketsOpen);

}  // namespace zu::ipx
