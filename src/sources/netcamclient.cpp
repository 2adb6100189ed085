// The camera client: connection by broadcast or to the named station, block requests sent until
// delivered, replies taken.
#include "sources/netcamclient.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/byteorder.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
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
uint32_t RefusedSince = 0, LastResend = 0;  // ticks: the request's first refusal, its last resend
bool ResendsOver = false;
RefusedSends Refusal = RefusedSends::None;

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

bool Refused(uint8_t code) { return code == kIpxUndeliverable || code == kIpxNetworkFailure; }

const char* RefusalText(uint8_t code) {
  return code == kIpxUndeliverable ? "send:Can't delivery" : "send:Network error";
}

uint8_t SendRequest() {
  PostSend(&SendBlock, &SendHeader, ServerSocket, kLocalNetwork, ServerNode, Request,
           kShortPacket, nullptr);
  while (SendBlock.inUse != 0) IpxRelinquishControl();
  return SendBlock.completionCode;
}

// The resends of a refused request: one a timer tick, for as long as a connection is given to
// be answered, or until the network gives another answer than a refusal.
bool ResendDelivered() {
  const uint32_t now = BiosTicks();
  if (ResendsOver || now == LastResend) return false;
  if (now - RefusedSince > TimeoutTicks) {
    ResendsOver = true;
    return false;
  }
  LastResend = now;
  const uint8_t code = SendRequest();
  if (code == kIpxDone) return true;
  if (!Refused(code)) ResendsOver = true;
  return false;
}

// A route that has gone (a cable pulled) may come back in a moment, so a refused request is
// sent again; but a watcher whose station cannot be reached must be able to leave. The first
// refusal of a transfer is told in a box that blinks while the resends go on and closes by
// itself when one is delivered; the key or click that closes it gives the transfer up, as a
// waiting key does later. After the time-out the box waits for its key like any other.
bool ResendUntilDelivered(uint8_t code) {
  RefusedSince = LastResend = BiosTicks();
  ResendsOver = false;
  if (Refusal == RefusedSends::None) {
    const bool delivered = MessageBoxUntil(RefusalText(code), ResendDelivered);
    Refusal = delivered ? RefusedSends::Delivered : RefusedSends::GivenUp;
    return delivered;
  }
  while (!kbhit() && !ResendsOver) {
    if (ResendDelivered()) return true;
    IpxRelinquishControl();
  }
  Refusal = RefusedSends::GivenUp;
  return false;
}

bool SendBlockRequest(uint32_t offset, uint16_t n) {
  BuildRequest(offset, n);
  const uint8_t code = SendRequest();
  switch (code) {
    case kIpxDone: return true;
    case kIpxCancelled: MessageBox("send:Cancelled"); return false;
    case kIpxMalformed: MessageBox("send:Invalid packet"); return false;
    case kIpxUndeliverable:
    case kIpxNetworkFailure: return ResendUntilDelivered(code);
    default: ShowSendError(code); return false;
  }
}

void CancelUntilDone(EventControlBlock& block) {
  while (block.inUse != 0)
    if (IpxCancelEvent(&block) != kIpxDone) IpxRelinquishControl();
}

bool SentBy(const EventControlBlock& listen, const IpxHeader& header, const uint8_t station[6]) {
  return std::memcmp(listen.immediateAddress, station, 6) == 0 &&
         std::memcmp(header.sourceNode, station, 6) == 0;
}

// Whether the connection exchange is still under way. A client that names its station listens
// on past a packet from any other, whatever it holds: a station that answers first is not
// thereby the camera.
bool ConnectionPending(const uint8_t* named) {
  const uint8_t code = ListenBlock.completionCode;
  const bool arrived = ListenBlock.inUse == 0 && (code == kIpxDone || code == kIpxMalformed);
  if (named != nullptr && arrived && !SentBy(ListenBlock, ListenHeader, named))
    PostListen(&ListenBlock, &ListenHeader, OwnSocket, Reply, kShortPacket, nullptr);
  return ListenBlock.inUse != 0 || SendBlock.inUse != 0;
}

// The variable's value, or nullptr when it is unset or empty.
const char* NamedStation() {
  const char* text = std::getenv(kCameraStationVariable);
  return text != nullptr && *text != '\0' ? text : nullptr;
}

int HexDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isdigit(u)) return c - '0';
  return std::isxdigit(u) ? std::tolower(u) - 'a' + 10 : -1;
}

// Six bytes of two hexadecimal digits each, with colons between them and nothing else.
bool ReadNodeBytes(const char* text, uint8_t node[6]) {
  for (int k = 0; k < 6; ++k, text += 3) {
    const int high = HexDigit(text[0]);
    const int low = high < 0 ? -1 : HexDigit(text[1]);
    if (low < 0 || text[2] != (k < 5 ? ':' : '\0')) return false;
    node[k] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace

StationChoice ChosenStation(uint8_t node[6]) {
  const char* text = NamedStation();
  if (text == nullptr) return StationChoice::FirstToAnswer;
  return ReadStationNode(text, node) == nullptr ? StationChoice::Named : StationChoice::Unreadable;
}

const char* ReadStationNode(const char* text, uint8_t node[6]) {
  if (!IpxNodeOfAddress(text, node) && !ReadNodeBytes(text, node))
    return "is neither an IPv4 address (such as 10.201.0.2) nor an IPX node (such as "
           "0a:c9:00:02:00:00)";
  static constexpr uint8_t kNoStation[6] = {};
  if (std::equal(node, node + 6, kNoStation)) return "names no station";
  // The limited broadcast as a node is its address and two zero bytes.
  if (std::equal(node, node + 6, kEveryStation) || std::equal(node, node + 4, kEveryStation))
    return "names every station, as the broadcast does";
  return nullptr;
}

bool CameraStationReadable() {
  const char* text = NamedStation();
  uint8_t node[6];
  const char* why = text == nullptr ? nullptr : ReadStationNode(text, node);
  if (why == nullptr) return true;
  std::fprintf(stderr, "zu: %s=\"%s\" %s; this station fetches no frames from the network\n",
               kCameraStationVariable, text, why);
  return false;
}

int32_t ConnectCamera(uint16_t timeoutTicks, uint16_t ownSocket, uint16_t serverSocket) {
  TimeoutTicks = timeoutTicks;
  Refusal = RefusedSends::None;
  OwnSocket = ownSocket;
  ServerSocket = serverSocket;
  uint8_t named[6];
  const StationChoice choice = ChosenStation(named);
  if (choice == StationChoice::Unreadable) return kNoAnswer;
  const bool pinned = choice == StationChoice::Named;
  if (FindIpx() == -1) return kNoIpx;
  if (IpxOpenSocket(ownSocket) != kIpxDone) return kNoFreeSocket;
  OwnSocketOpen = true;
  const uint32_t start = BiosTicks();
  // The listen goes first: a station on a fast network answers before a listen posted after
  // the send would be there to take the answer.
  PostListen(&ListenBlock, &ListenHeader, ownSocket, Reply, kShortPacket, nullptr);
  BuildRequest(0xA5A5A5A5u, kCameraMarker);
  PostSend(&SendBlock, &SendHeader, serverSocket, kLocalNetwork, pinned ? named : kEveryStation,
           Request, kShortPacket, nullptr);
  while (ConnectionPending(pinned ? named : nullptr)) {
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
  const size_t length = ReadBe16(header.length);
  if (listen.completionCode != kIpxDone || !SentBy(listen, header, server) ||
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

RefusedSends LastRefusal() { return Refusal; }

void CloseClient() {
  if (!OwnSocketOpen) return;
  OwnSocketOpen = false;
  if (FindIpx() != -1) IpxCloseSocket(OwnSocket);
}

}  // namespace zu
