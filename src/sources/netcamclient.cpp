// The camera client: connection by broadcast, block requests sent until delivered, replies taken.
#include "sources/netcamclient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "services/messagebox.h"
#include "sources/netcamtransport.h"

namespace zu {

namespace {

EventControlBlock ListenBlock, SendBlock;
IpxHeader ListenHeader, SendHeader;
uint8_t Request[kShortPacket];
uint8_t Reply[kBlockPacket];  // a connection reply takes its first 12 bytes
uint8_t ServerNode[6];
uint16_t OwnSocket = 0, ServerSocket = 0;
uint32_t TimeoutTicks = 0;
bool OwnSocketOpen = false;

int32_t CloseAndReturn(int32_t result) {
  CloseClient();
  return result;
}

void BuildRequest(uint32_t number, uint16_t count) {
  PutTag(Request, kClientTag);
  PutNumber(Request, number);
  PutCount(Request, count);
}

// The listen's wait for its packet, ended after the time-out.
bool ListenCompletedInTime(uint32_t start) {
  while (ListenBlock.inUse != 0) {
    if (BiosTicks() - start > TimeoutTicks) return false;
    IpxRelinquishControl();
  }
  return true;
}

void ShowSendError(uint8_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "send: error=%02X", code);
  MessageBox(text);
}

// A request that could not be delivered is sent again, as often as it takes.
bool SendBlockRequest(uint32_t offset, uint16_t n) {
  for (;;) {
    BuildRequest(offset, n);
    PostSend(&SendBlock, &SendHeader, ServerSocket, kLocalNetwork, ServerNode, Request,
             kShortPacket, nullptr);
    while (SendBlock.inUse != 0) IpxRelinquishControl();
    switch (SendBlock.completionCode) {
      case kIpxDone: return true;
      case kIpxCancelled: MessageBox("send:Cancelled"); return false;
      case kIpxMalformed: MessageBox("send:Invalid packet"); return false;
      case kIpxUndeliverable: MessageBox("send:Can't delivery"); break;
      case kIpxNetworkFailure: MessageBox("send:Network error"); break;
      default: ShowSendError(SendBlock.completionCode); return false;
    }
  }
}

void CancelUntilDone(EventControlBlock& block) {
  while (block.inUse != 0)
    if (IpxCancelEvent(&block) != kIpxDone) IpxRelinquishControl();
}

}  // namespace

int32_t ConnectCamera(uint16_t timeoutTicks, uint16_t ownSocket, uint16_t serverSocket) {
  TimeoutTicks = timeoutTicks;
  OwnSocket = ownSocket;
  ServerSocket = serverSocket;
  if (FindIpx() == -1) return kNoIpx;
  if (IpxOpenSocket(ownSocket) != kIpxDone) return kNoFreeSocket;
  OwnSocketOpen = true;
  const uint32_t start = BiosTicks();
  // The listen goes first: a station on a fast network answers before a listen posted after
  // the send would be there to take the answer.
  PostListen(&ListenBlock, &ListenHeader, ownSocket, Reply, kShortPacket, nullptr);
  BuildRequest(0xA5A5A5A5u, kCameraMarker);
  PostSend(&SendBlock, &SendHeader, serverSocket, kLocalNetwork, kEveryStation, Request,
           kShortPacket, nullptr);
  while (ListenBlock.inUse != 0 || SendBlock.inUse != 0) {
    if (BiosTicks() - start > TimeoutTicks) return CloseAndReturn(kNoAnswer);
    IpxRelinquishControl();
  }
  if (SendBlock.completionCode != kIpxDone) return CloseAndReturn(-SendBlock.completionCode);
  if (ListenBlock.completionCode != kIpxDone) return CloseAndReturn(-ListenBlock.completionCode);
  if (!HasTag(Reply, kServerTag) || ReadCount(Reply) != kCameraMarker)
    return CloseAndReturn(kWrongMarker);
  std::memcpy(ServerNode, ListenHeader.sourceNode, sizeof ServerNode);
  return static_cast<int32_t>(ReadNumber(Reply));
}

// A reply from any other station is taken for a stale one: whatever it carries never reaches
// the frame. Nor do bytes a reply cut short did not bring: the buffer still holds the last one's.
bool TakeBlockReply(const EventControlBlock& listen, const IpxHeader& header, const uint8_t* reply,
                    const uint8_t server[6], uint32_t offset, uint16_t n, uint8_t* destination) {
  const bool fromServer = std::memcmp(listen.immediateAddress, server, 6) == 0 &&
                          std::memcmp(header.sourceNode, server, 6) == 0;
  const size_t length = ReadBigEndian(header.length);
  if (listen.completionCode != kIpxDone || !fromServer ||
      length < sizeof(IpxHeader) + kShortPacket + n || !HasTag(reply, kServerTag) ||
      ReadNumber(reply) != offset || ReadCount(reply) != n)
    return false;
  std::memcpy(destination, reply + kShortPacket, n);
  return true;
}

int32_t FetchBlock(uint32_t first, uint8_t* destination, int32_t count) {
  uint32_t current = first;
  while (count > 0) {
    const auto n = static_cast<uint16_t>(std::min<int32_t>(count, kBlockData));
    count -= n;
    PostListen(&ListenBlock, &ListenHeader, OwnSocket, Reply, kBlockPacket, nullptr);
    if (!SendBlockRequest(current, n) || !ListenCompletedInTime(BiosTicks()) ||
        !TakeBlockReply(ListenBlock, ListenHeader, Reply, ServerNode, current, n,
                        destination + (current - first)))
      break;
    current += n;
  }
  CancelUntilDone(SendBlock);
  CancelUntilDone(ListenBlock);
  return static_cast<int32_t>(current - first);
}

void CloseClient() {
  if (!OwnSocketOpen) return;
  OwnSocketOpen = false;
  if (FindIpx() != -1) IpxCloseSocket(OwnSocket);
}

}  // namespace zu
