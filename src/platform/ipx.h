// The IPX driver of this machine, carried over UDP/IPv4: sockets, event control blocks with their
// in-use flag and completion code, and event routines run at the program's poll points.
//
// The old driver ran event routines at interrupt time, between any two instructions of the
// program, so a camera station answered its watchers whatever it was doing. Here they run on
// the program's own thread, never beside it: the routines read the frame that commands change
// and post on the driver's queues, and a thread of their own would make every one of those a
// race to be made defined. The promise is kept instead by the program's waits and loops: every
// wait that blocks also wakes for datagrams (a poll point, a delay, the camera's wait for its
// next picture through IpxDeliverUntilReadable), and every loop that runs long reaches
// IpxWorkPoint often enough (about every row of the frame).
#pragma once

#include <chrono>
#include <cstdint>

namespace zu {

// The IPX packet header exactly as it travels: 30 bytes, every number most significant byte first.
struct IpxHeader {
  uint8_t checksum[2];
  uint8_t length[2];
  uint8_t transportControl;
  uint8_t packetType;
  uint8_t destinationNetwork[4];
  uint8_t destinationNode[6];
  uint8_t destinationSocket[2];
  uint8_t sourceNetwork[4];
  uint8_t sourceNode[6];
  uint8_t sourceSocket[2];
};
static_assert(sizeof(IpxHeader) == 30);

struct IpxFragment {
  void* address;
  uint16_t size;
};

struct EventControlBlock;
using IpxEventRoutine = void (*)(EventControlBlock* block);

// What the program sets and reads of an event control block; the rest is the driver's.
struct EventControlBlock {
  IpxEventRoutine eventRoutine;  // called once the block completes; nullptr for none
  uint8_t inUse;                 // non-zero while the driver holds the block
  uint8_t completionCode;        // valid once inUse is 0
  uint16_t socket;               // the socket number, 0x7667 for the camera server
  uint8_t immediateAddress[6];   // send: the node to hand the packet to; listen: who sent it
  uint16_t fragmentCount;        // 2: the header, then the data
  IpxFragment fragments[2];
  EventControlBlock* next;       // the driver's; this one keeps its records apart, since the
                                 // program clears the whole block before each post
};

// Completion codes.
inline constexpr uint8_t kIpxDone = 0x00;
inline constexpr uint8_t kIpxCancelled = 0xFC;
inline constexpr uint8_t kIpxMalformed = 0xFD;      // a packet too short, too long or too big
inline constexpr uint8_t kIpxUndeliverable = 0xFE;  // also: open socket, the socket table is full
inline constexpr uint8_t kIpxNetworkFailure = 0xFF; // also: open socket, already open; cancel, not in use
inline constexpr uint8_t kIpxCannotCancel = 0xF9;

inline constexpr uint8_t kIpxPacketType = 4;
inline constexpr int kIpxMaxPacket = 576;  // header included

// Whether the driver is resident (false when ZU_IPX is "off" or no UDP socket can be made).
bool IpxDriverPresent();
// Open Socket: 0 on success, kIpxNetworkFailure when the socket is open already (or the driver
// is absent), kIpxUndeliverable when the system refuses it (the UDP port is taken), the table
// of 20 sockets is full, or the socket is 0 (a number of the driver's choosing, which this call
// cannot hand back).
[[nodiscard]] uint8_t IpxOpenSocket(uint16_t socket);
// Close Socket: every block still pending on it completes as cancelled.
void IpxCloseSocket(uint16_t socket);
// Send Packet and Listen For Packet: the block is in use until it completes.
void IpxSendPacket(EventControlBlock* block);
void IpxListenForPacket(EventControlBlock* block);
// Cancel Event: 0 when the block was cancelled (it completes with kIpxCancelled at the next
// delivery), kIpxCannotCancel for a send or a block that has completed and waits for its event
// routine, kIpxNetworkFailure when it was not in use.
uint8_t IpxCancelEvent(EventControlBlock* block);
// Relinquish Control: deliver what has arrived, complete what is done, and wait briefly for more
// (up to a millisecond, unless something has completed since the last call).
void IpxRelinquishControl();

// This station's node: its IPv4 address followed by two zero bytes.
void IpxLocalNode(uint8_t node[6]);
// The node of the station at a dotted IPv4 address ("10.201.0.2"); false when `text` is none.
[[nodiscard]] bool IpxNodeOfAddress(const char* text, uint8_t node[6]);

// Called by every poll point whose backend did not deliver: deliver arrived datagrams and run
// the event routines of the blocks that completed, on the program's own thread.
void IpxPoll();
// How many deliveries there have been: a poll point whose backend delivered while it waited
// does not deliver again.
uint64_t IpxDeliveries();
// How many blocks have completed and been handed back to the program: a program at whose poll
// points this stays the same is idle as far as the network goes.
uint64_t IpxCompletions();
// Whether a socket is open (a headless clock then runs no faster than real time), and a
// descriptor that is readable while a datagram waits on any of them (-1 when none is open), for
// a backend that watches descriptors of its own; the backends here wait with the calls below.
bool IpxSocketsOpen();
int IpxWakeDescriptor();
// Delivers as IpxPoll does, first waiting up to `microseconds` for a datagram when nothing has
// completed yet (sleeping when no socket is open); true when anything arrived or completed.
// For backends that wait at a poll point.
bool IpxDeliverWithin(long microseconds);
// Waits until `deadline`, delivering datagrams as they arrive (a plain sleep when no socket is
// open): a delay that the network goes on through.
void IpxDeliverUntil(std::chrono::steady_clock::time_point deadline);
// Waits until `descriptor` (one of the program's own, such as a signal that the camera has a
// new picture) is readable or `deadline` has passed, delivering datagrams as they arrive: a
// wait for something else that the network goes on through. True when it is readable; the
// caller takes what made it so.
bool IpxDeliverUntilReadable(int descriptor, std::chrono::steady_clock::time_point deadline);
// A poll point for the program's long loops: delivers as IpxPoll does while a socket is open,
// at most every few tens of microseconds, and costs next to nothing otherwise. It takes no
// input and moves no clock, so a loop that calls it shows and times exactly as before.
void IpxWorkPoint();
// For a loop whose every step is a pixel (a fill, an outline), which counts its steps here: a
// work point once a row's worth of steps, so that the count costs the step next to nothing.
inline constexpr uint32_t kStepsPerWorkPoint = 512;
inline void IpxWorkStep(uint32_t& steps) {
  if (++steps % kStepsPerWorkPoint == 0) IpxWorkPoint();
}

}  // namespace zu
