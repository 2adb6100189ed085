// Test support for the IPX driver: socket numbers free on this machine, event control blocks
// posted the way the program posts them, and a plain UDP station beside the driver that sends
// datagrams of any shape (forged ones too) and reads what the driver sends.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/ipx.h"

namespace zu::test {

inline constexpr size_t kHeaderBytes = sizeof(IpxHeader);

inline constexpr uint8_t kLoopbackNode[6] = {127, 0, 0, 1, 0, 0};
inline constexpr uint8_t kEveryNode[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A socket number whose UDP port nobody holds at the moment: one the system would hand out
// itself, so that tests running side by side do not meet.
uint16_t FreeSocketNumber();

// An event control block with its header and data, side by side as the program keeps them.
struct IpxBuffers {
  EventControlBlock block{};
  IpxHeader header{};
  uint8_t data[kIpxMaxPacket]{};
  std::string Data(size_t size) const { return std::string(reinterpret_cast<const char*>(data), size); }
};

void PostTestListen(IpxBuffers& buffers, uint16_t socket, uint16_t size,
                    IpxEventRoutine routine = nullptr);
// A send of `data` from `socket` to `node` at `toSocket`, packet type 4, network 00000000.
void PostTestSend(IpxBuffers& buffers, uint16_t socket, const uint8_t node[6], uint16_t toSocket,
                  const std::string& data, IpxEventRoutine routine = nullptr);
// Relinquishes control until the block is no longer in use, for at most `ms`; false when it
// still is.
bool AwaitCompletion(const EventControlBlock& block, int ms = 5000);

// The datagram an honest station on 127.0.0.1 would send from `fromSocket` to `toSocket`.
std::vector<uint8_t> LoopbackPacket(uint16_t fromSocket, uint16_t toSocket, const std::string& data);
uint16_t BigEndianAt(const std::vector<uint8_t>& bytes, size_t at);
void SetBigEndianAt(std::vector<uint8_t>& bytes, size_t at, uint16_t value);

// The system stamps arriving datagrams only a moment after the first socket asks it to (until
// then a datagram is stamped as it is read): waits, at most `ms`, until it does; false when it
// never did.
bool AwaitArrivalStamps(int ms = 5000);

// A process of its own that sends `data` to `socket` on this machine once `go` is signalled (a
// packet that must arrive while the test waits); its result is 0 when it sent.
pid_t SendWhenSignalled(Pipe& go, uint16_t socket, const std::string& data);

// A UDP socket of the tests, bound on INADDR_ANY at `port` (0: any free port).
class UdpPeer {
 public:
  explicit UdpPeer(uint16_t port = 0);
  ~UdpPeer();
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  uint16_t Port() const { return port_; }
  int Descriptor() const { return fd_; }
  void SendTo(uint16_t port, const std::vector<uint8_t>& bytes, const char* address = "127.0.0.1");
  // Waits up to `ms` for a datagram; false when none came.
  bool Receive(std::vector<uint8_t>& bytes, int ms, sockaddr_in* from = nullptr);

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace zu::test
