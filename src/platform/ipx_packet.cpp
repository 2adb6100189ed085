// Fragments gathered into a datagram with its header filled in; datagrams checked and scattered.
#include "platform/ipx_packet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/byteorder.h"
#include "platform/ipx_tunnel.h"
#include "platform/ipx_udp.h"

namespace zu::ipx {

namespace {

// The header is the program's memory, of any alignment: it is read and written whole.
IpxHeader HeaderOf(const EventControlBlock& block) {
  IpxHeader header;
  std::memcpy(&header, block.fragments[0].address, kHeaderBytes);
  return header;
}

}  // namespace

bool FragmentsUsable(const EventControlBlock& block) {
  if (block.fragmentCount < 1 || block.fragmentCount > 2) return false;
  if (block.fragments[0].size < kHeaderBytes) return false;
  for (uint16_t i = 0; i < block.fragmentCount; ++i)
    if (block.fragments[i].address == nullptr && block.fragments[i].size != 0) return false;
  return true;
}

size_t FragmentBytes(const EventControlBlock& block) {
  size_t total = 0;
  for (uint16_t i = 0; i < block.fragmentCount; ++i) total += block.fragments[i].size;
  return total;
}

uint16_t DestinationSocket(const EventControlBlock& block) {
  return ReadBe16(HeaderOf(block).destinationSocket);
}

// The caller's header is left with what went out, as the old driver left it.
void FillHeader(EventControlBlock& block, const uint8_t sourceNode[6], size_t total) {
  IpxHeader header = HeaderOf(block);
  WriteBe16(header.checksum, 0xFFFF);  // IPX sends no checksum
  WriteBe16(header.length, static_cast<uint16_t>(total));
  header.transportControl = 0;
  std::memset(header.sourceNetwork, 0, sizeof header.sourceNetwork);
  std::memcpy(header.sourceNode, sourceNode, sizeof header.sourceNode);
  WriteBe16(header.sourceSocket, block.socket);
  std::memcpy(block.fragments[0].address, &header, kHeaderBytes);
}

void Gather(const EventControlBlock& block, uint8_t* packet) {
  for (uint16_t i = 0; i < block.fragmentCount; ++i) {
    std::memcpy(packet, block.fragments[i].address, block.fragments[i].size);
    packet += block.fragments[i].size;
  }
}

// Not handed over: no whole header, a length that is not the size, a packet from another
// network or for another socket, or a source node that is not the station it came from (a
// forged sender, to which an answer would otherwise be steered). Through a tunnel every
// datagram comes from the server, which vouches for nothing: there the header must at least
// be addressed to this station, from another.
bool Acceptable(const uint8_t* packet, size_t size, const sockaddr_in& from, uint16_t socket) {
  if (size < kHeaderBytes || size > static_cast<size_t>(kIpxMaxPacket)) return false;
  IpxHeader header;
  std::memcpy(&header, packet, kHeaderBytes);
  uint8_t sender[6];
  NodeOf(from, sender);
  static constexpr uint8_t kLocalNetwork[4] = {0, 0, 0, 0};
  const bool fromItsStation = TunnelChosen() ? TunnelHeaderPlausible(header)
                                             : std::equal(sender, sender + 6, header.sourceNode);
  return ReadBe16(header.length) == size &&
         std::equal(kLocalNetwork, kLocalNetwork + 4, header.sourceNetwork) && fromItsStation &&
         ReadBe16(header.destinationSocket) == socket;
}

void SourceNodeOf(const uint8_t* packet, uint8_t node[6]) {
  std::memcpy(node, packet + offsetof(IpxHeader, sourceNode), 6);
}

bool Scatter(const uint8_t* packet, size_t size, EventControlBlock& block) {
  size_t at = 0;
  for (uint16_t i = 0; i < block.fragmentCount && at < size; ++i) {
    size_t part = std::min<size_t>(block.fragments[i].size, size - at);
    std::memcpy(block.fragments[i].address, packet + at, part);
    at += part;
  }
  return at == size;
}

}  // namespace zu::ipx
