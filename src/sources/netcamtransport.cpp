// The camera packets' tags and little-endian fields, and listens and sends posted to the driver.
#include "sources/netcamtransport.h"

#include <cstring>

#include "platform/byteorder.h"

namespace zu {

// Exactly six bytes are compared, so the tag in a packet has no terminating zero and `packet` must
// hold at least kTagBytes.
bool HasTag(const uint8_t* packet, const char* tag) {
  return std::memcmp(packet, tag, kTagBytes) == 0;
}

void PutTag(uint8_t* packet, const char* tag) { std::memcpy(packet, tag, kTagBytes); }

uint32_t ReadNumber(const uint8_t* packet) { return ReadLe32(packet + kNumberAt); }

// Low byte first: 0x16 at offset 10 and 0x02 at offset 11 read as 0x0216, a full block of 534.
uint16_t ReadCount(const uint8_t* packet) { return ReadLe16(packet + kCountAt); }

// Touches bytes 6 to 9 only, so a connection reply built over its request still carries
// kCameraMarker in the count.
void PutNumber(uint8_t* packet, uint32_t number) { WriteLe32(packet + kNumberAt, number); }

void PutCount(uint8_t* packet, uint16_t count) { WriteLe16(packet + kCountAt, count); }

int16_t FindIpx() { return IpxDriverPresent() ? 0 : -1; }

namespace {

// The block keeps pointers, not copies: header and buffer must stay in place until the operation
// completes.
void SetFragments(EventControlBlock* block, IpxHeader* header, void* buffer, uint16_t size) {
  block->fragmentCount = 2;
  block->fragments[0] = {header, sizeof(IpxHeader)};
  block->fragments[1] = {buffer, size};
}

}  // namespace

void PostListen(EventControlBlock* block, IpxHeader* header, uint16_t socket, void* buffer,
                uint16_t size, IpxEventRoutine routine) {
  *block = EventControlBlock{};
  *header = IpxHeader{};
  block->eventRoutine = routine;
  block->socket = socket;
  SetFragments(block, header, buffer, size);
  IpxListenForPacket(block);
}

void PostSend(EventControlBlock* block, IpxHeader* header, uint16_t socket,
              const uint8_t network[4], const uint8_t node[6], void* buffer, uint16_t size,
              IpxEventRoutine routine) {
  *block = EventControlBlock{};
  block->eventRoutine = routine;
  block->socket = socket;
  std::memcpy(block->immediateAddress, node, 6);
  // The header's earlier contents are not cleared here, unlike in PostListen.
  SetFragments(block, header, buffer, size);
  header->packetType = kIpxPacketType;
  std::memcpy(header->destinationNetwork, network, 4);
  std::memcpy(header->destinationNode, node, 6);
  // Header sockets go high byte first, unlike the packet's own fields: 0x7767 is stored as 0x77,
  // 0x67.
  WriteBe16(header->destinationSocket, socket);
  IpxSendPacket(block);
}

}  // namespace zu
