// A page has no IPX network: the driver is not resident, and the program says so as it does on
// a station without one.
#include "platform/ipx.h"

namespace zu {

bool IpxDriverPresent() { return false; }
uint8_t IpxOpenSocket(uint16_t) { return kIpxNetworkFailure; }
void IpxCloseSocket(uint16_t) {}
void IpxSendPacket(EventControlBlock* block) {
  block->inUse = 0;
  block->completionCode = kIpxUndeliverable;
}
void IpxListenForPacket(EventControlBlock* block) {
  block->inUse = 0;
  block->completionCode = kIpxNetworkFailure;
}
uint8_t IpxCancelEvent(EventControlBlock*) { return kIpxNetworkFailure; }
void IpxRelinquishControl() {}
void IpxLocalNode(uint8_t node[6]) {
  for (int i = 0; i < 6; ++i) node[i] = 0;
}
bool IpxNodeOfAddress(const char*, uint8_t[6]) { return false; }
void IpxPoll() {}
void IpxWorkPoint() {}
uint64_t IpxDeliveries() { return 0; }
bool IpxSocketsOpen() { return false; }
int IpxWakeDescriptor() { return -1; }

}  // namespace zu
