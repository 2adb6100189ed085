// The camera server: three slots that answer connection and block requests from a frame in
// memory, inside the IPX driver's event routines, while the program does its own work.
#pragma once

#include <cstdint>

#include "platform/ipx.h"
#include "sources/netcamtransport.h"

namespace zu {

// One slot cycles listen → reply → listen; the request arrives in `packet` and the reply is
// built over it in place.
struct ServerSlot {
  EventControlBlock listen;
  EventControlBlock send;
  IpxHeader received;
  IpxHeader reply;
  uint8_t packet[kBlockPacket];
};
inline constexpr int kServerSlots = 3;
extern ServerSlot ServerSlots[kServerSlots];

// 0 when serving, -1 without an IPX driver, -3 when the listen socket cannot be opened.
[[nodiscard]] int16_t StartCameraServer(const uint8_t* frame, uint32_t frameSize,
                                        uint16_t listenSocket, uint16_t replySocket);
void StopCameraServer();

// The reply to the request in `packet`, built in its place from the frame: the number of bytes
// to send back, or 0 when the packet is no request. A block reply carries only frame bytes that
// exist, at most kBlockData, and its count says how many.
uint16_t AnswerRequest(uint8_t* packet, const uint8_t* frame, uint32_t frameSize);

// The slots' event routines.
void OnRequest(EventControlBlock* block);
void OnReplySent(EventControlBlock* block);

}  // namespace zu
