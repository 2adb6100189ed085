// IPX packets as the driver handles them: the fragments of an event control block, the header
// the driver fills in on a send, and the datagrams IPX would hand over to a listen.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

#include "platform/ipx.h"

namespace zu::ipx {

inline constexpr size_t kHeaderBytes = sizeof(IpxHeader);

// Whether the driver may use the block's fragments: one or two of them (the block has room for
// two), the first holding the whole header, none without memory behind it.
bool FragmentsUsable(const EventControlBlock& block);
size_t FragmentBytes(const EventControlBlock& block);

// For a block whose fragments are usable: the destination socket its header names; the
// driver's part of the header filled in (checksum, length, transport control, the source);
// the packet gathered from the fragments into `packet`, which has room for kIpxMaxPacket.
uint16_t DestinationSocket(const EventControlBlock& block);
void FillHeader(EventControlBlock& block, const uint8_t sourceNode[6], size_t total);
void Gather(const EventControlBlock& block, uint8_t* packet);

// Whether a datagram that arrived on `socket` from `from` is one IPX would hand over.
bool Acceptable(const uint8_t* packet, size_t size, const sockaddr_in& from, uint16_t socket);
// The source node in the header of an acceptable packet: the station to answer.
void SourceNodeOf(const uint8_t* packet, uint8_t node[6]);
// Copies the packet over the block's fragments in order; false when it does not fit (what fits
// is copied, nothing beyond a fragment is written).
bool Scatter(const uint8_t* packet, size_t size, EventControlBlock& block);

}  // namespace zu::ipx
