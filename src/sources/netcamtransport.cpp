// The camera packets' tags and little-endian fields, and listens and sends posted to the driver.
#include "sources/netcamtransport.h"

#include <cstring>

namespace zu {

bool HasTag(const uint8_t* packet, const char* tag) {
  return std::memcmp(packet, tag, kTagBytes) == 0;
}

void PutTag(uint8_t* packet, const char* tag) { std::memcpy(packet, tag, kTagBytes); }

uint32_t ReadNumber(const uint8_t* packet) {
  const uint8_t* p = packet + kNumberAt;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadCount(const uint8_t* packet) {
  const uint8_t* p = packet + kCountAt;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutNumber(uint8_t* packet, uint32_t number) {
  for (int i = 0; i < 4; ++i) packet[kNumberAt + i] = static_cast<uint8_t>(number >> 8 * i);
}

void PutCount(uint8_t* packet, uint16_t count) {
  packet[kCountAt] = static_cast<uint8_t>(count);
  packet[kCountAt + 1] = static_cast<uint8_t>(count >> 8);
}

int16_t FindIpx() { return IpxDriverPresent() ? 0 : -1; }

namespace {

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
  SetFragments(block, header, buffer, size);
  header->packetType = kIpxPacketType;
  std::memcpy(header->destinationNetwork, network, 4);
  std::memcpy(header->destinationNode, node, 6);
  WriteBigEndian(socket, header->destinationSocket);
  IpxSendPacket(block);
}

}  // namespace zu
