// The camera server's slots: requests answered from the frame in event routines, and the stop.
#include "sources/netcamserver.h"

#include <algorithm>
#include <cstring>

namespace zu {

ServerSlot ServerSlots[kServerSlots];

namespace {

const uint8_t* ServedFrame = nullptr;
uint32_t ServedBytes = 0;
uint16_t ListenSocket = 0;
uint16_t ReplySocket = 0;
// Cleared before the socket closes: a routine that still runs then posts nothing new on it.
bool Serving = false;

// The slot whose listen or send (`part`) is `block`.
ServerSlot* SlotOf(const EventControlBlock* block, EventControlBlock ServerSlot::*part) {
  for (ServerSlot& slot : ServerSlots)
    if (&(slot.*part) == block) return &slot;
  return nullptr;
}

void Listen(ServerSlot& slot) {
  if (!Serving) return;
  PostListen(&slot.listen, &slot.received, ListenSocket, slot.packet, kShortPacket, OnRequest);
}

// Relinquish Control delivers every completion at once; the bound only keeps a driver that
// never completes a block from holding the program.
constexpr int kDrainRounds = 100;

bool SlotsBusy() {
  for (const ServerSlot& slot : ServerSlots)
    if (slot.listen.inUse != 0 || slot.send.inUse != 0) return true;
  return false;
}

}  // namespace

uint16_t AnswerRequest(uint8_t* packet, const uint8_t* frame, uint32_t frameSize) {
  if (!HasTag(packet, kClientTag)) return 0;
  PutTag(packet, kServerTag);
  if (ReadCount(packet) == kCameraMarker) {
    PutNumber(packet, frameSize);
    return kShortPacket;
  }
  const uint32_t offset = ReadNumber(packet);
  const uint32_t inFrame = offset < frameSize ? frameSize - offset : 0;
  const auto carried = static_cast<uint16_t>(
      std::min<uint32_t>({ReadCount(packet), static_cast<uint32_t>(kBlockData), inFrame}));
  if (carried != 0) std::memcpy(packet + kShortPacket, frame + offset, carried);
  PutCount(packet, carried);
  return kBlockPacket;
}

int16_t StartCameraServer(const uint8_t* frame, uint32_t frameSize, uint16_t listenSocket,
                          uint16_t replySocket) {
  ServedFrame = frame;
  ServedBytes = frameSize;
  ListenSocket = listenSocket;
  ReplySocket = replySocket;
  if (FindIpx() == -1) return -1;
  if (IpxOpenSocket(listenSocket) != kIpxDone) return -3;
  Serving = true;
  for (ServerSlot& slot : ServerSlots) Listen(slot);
  return 0;
}

// A cancelled listen belongs to a closing socket; one that ended with an error holds no
// request, and the slot listens again.
void OnRequest(EventControlBlock* block) {
  ServerSlot* slot = SlotOf(block, &ServerSlot::listen);
  if (slot == nullptr || block->completionCode == kIpxCancelled || !Serving) return;
  const uint16_t length = block->completionCode == kIpxDone
                              ? AnswerRequest(slot->packet, ServedFrame, ServedBytes)
                              : 0;
  if (length == 0) {
    Listen(*slot);
    return;
  }
  PostSend(&slot->send, &slot->reply, ReplySocket, slot->received.sourceNetwork,
           slot->listen.immediateAddress, slot->packet, length, OnReplySent);
}

// Whatever became of the reply, the slot listens again while the server serves.
void OnReplySent(EventControlBlock* block) {
  if (ServerSlot* slot = SlotOf(block, &ServerSlot::send)) Listen(*slot);
}

void StopCameraServer() {
  if (!Serving) return;
  Serving = false;
  for (ServerSlot& slot : ServerSlots) {
    if (slot.listen.inUse != 0) IpxCancelEvent(&slot.listen);
    if (slot.send.inUse != 0) IpxCancelEvent(&slot.send);
  }
  if (FindIpx() != -1) IpxCloseSocket(ListenSocket);
  // The cancelled blocks complete at the driver's next delivery; their routines run now, so
  // that none of them is left over for the next session.
  for (int round = 0; round < kDrainRounds && SlotsBusy(); ++round) IpxRelinquishControl();
}

}  // namespace zu
