// The camera protocol's packets and the program's access to the IPX driver: finding it and
// posting listens and sends with their control blocks prepared.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ipx.h"

namespace zu {

// Sockets: the server listens on the first, the client on the second.
inline constexpr uint16_t kCameraServerSocket = 0x7667;
inline constexpr uint16_t kCameraClientSocket = 0x7767;

// Every request and every connection reply is 12 bytes: a 6-letter tag, a 32-bit number (the
// offset, or the frame size in a connection reply) and a 16-bit count, whose value kCameraMarker
// makes a request a connection request. A block reply carries up to kBlockData frame bytes after
// those 12, and always travels whole. Numbers are little-endian.
inline constexpr size_t kTagBytes = 6;
inline constexpr size_t kNumberAt = 6;
inline constexpr size_t kCountAt = 10;
inline constexpr size_t kShortPacket = 12;
inline constexpr size_t kBlockData = 534;
inline constexpr size_t kBlockPacket = kShortPacket + kBlockData;
inline constexpr uint16_t kCameraMarker = 0xA5A5;
inline constexpr char kClientTag[] = "CLIENT";
inline constexpr char kServerTag[] = "SERVER";

bool HasTag(const uint8_t* packet, const char* tag);
void PutTag(uint8_t* packet, const char* tag);
uint32_t ReadNumber(const uint8_t* packet);
uint16_t ReadCount(const uint8_t* packet);
void PutNumber(uint8_t* packet, uint32_t number);
void PutCount(uint8_t* packet, uint16_t count);

// Network 00000000 is the one the station is on; the node of all ones reaches every station.
inline constexpr uint8_t kLocalNetwork[4] = {0, 0, 0, 0};
inline constexpr uint8_t kEveryStation[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// -1 when no IPX driver is resident, 0 when it is.
int16_t FindIpx();

// A listen: block and header cleared, then the socket, the routine (or none) and two
// fragments, the header and `size` bytes of `buffer`.
void PostListen(EventControlBlock* block, IpxHeader* header, uint16_t socket, void* buffer,
                uint16_t size, IpxEventRoutine routine);
// A send of `size` bytes of `buffer` to the socket on that network and node. The header keeps
// what it held besides the addresses and the packet type.
void PostSend(EventControlBlock* block, IpxHeader* header, uint16_t socket,
              const uint8_t network[4], const uint8_t node[6], void* buffer, uint16_t size,
              IpxEventRoutine routine);

}  // namespace zu
