#include "platform/ipx.h"

#include <poll.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/ipx_udp.h"

namespace zu {

namespace {

// The old driver's socket table held this many sockets unless it was configured otherwise.
constexpr size_t kSocketTableSize = 20;
// What the old driver left in a block's in-use flag while it held the block.
constexpr uint8_t kInUseSending = 0xFF;
constexpr uint8_t kInUseListening = 0xFE;
// Datagrams read from one socket at one poll point: a flood must not keep the program from
// going on with its work.
constexpr int kReadsPerSocket = 64;
constexpr size_t kHeaderBytes = sizeof(IpxHeader);
// How long Relinquish Control waits for a datagram when nothing has arrived yet.
constexpr long kRelinquishWaitUs = 1000;

struct OpenSocket {
  uint16_t number;
  int fd;
};

struct PostedListen {
  EventControlBlock* block;
  uint16_t socket;  // as posted: the program may reuse the field while the driver holds the block
};

struct Completion {
  EventControlBlock* block;
  uint8_t code;
  uint64_t serial;  // the order of completion; a delivery takes only those before it began
};

// The driver's own records of the blocks it holds: a block's `next` field is the program's
// memory, which the program clears before every post, so it cannot carry the driver's chains.
struct Driver {
  std::vector<OpenSocket> sockets;
  int readiness = -1;                // epoll set of the open sockets, -1 while none is open
  std::deque<PostedListen> listens;  // in the order posted: a datagram fills the oldest
  std::deque<Completion> completed;  // done, their event routines not yet called
  uint64_t serial = 0;
  bool delivering = false;
};

Driver driver;

OpenSocket* FindSocket(uint16_t number) {
  for (OpenSocket& open : driver.sockets)
    if (open.number == number) return &open;
  return nullptr;
}

void Complete(EventControlBlock* block, uint8_t code) {
  driver.completed.push_back({block, code, driver.serial++});
}

// A block posted again while the driver still holds it starts afresh: the program has cleared
// and refilled it, so its earlier operation is forgotten rather than completed into the new one.
void Withdraw(const EventControlBlock* block) {
  std::erase_if(driver.listens, [block](const PostedListen& l) { return l.block == block; });
  std::erase_if(driver.completed, [block](const Completion& c) { return c.block == block; });
}

// The header travels in the first fragment, and the block has room for two.
bool FragmentsUsable(const EventControlBlock& block) {
  if (block.fragmentCount < 1 || block.fragmentCount > 2) return false;
  if (block.fragments[0].size < kHeaderBytes) return false;
  for (uint16_t i = 0; i < block.fragmentCount; ++i)
    if (block.fragments[i].address == nullptr && block.fragments[i].size != 0) return false;
  return true;
}

size_t FragmentBytes(const EventControlBlock& block) {
  size_t total = 0;
  for (uint16_t i = 0; i < block.fragmentCount; ++i) total += block.fragments[i].size;
  return total;
}

// The errors of a send that name an unreachable station, as against a failing network.
uint8_t SendFailure(int error) {
  switch (error) {
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ECONNREFUSED:
    case EADDRNOTAVAIL:
    case EDESTADDRREQ:
    case EACCES:
    case EPERM:
      return kIpxUndeliverable;
    default:
      return kIpxNetworkFailure;
  }
}

// The receivers never read a packet's source socket, so a packet from a socket this process
// has not opened leaves through any open one.
int SendingDescriptor(uint16_t socket) {
  if (OpenSocket* own = FindSocket(socket)) return own->fd;
  return driver.sockets.empty() ? -1 : driver.sockets.front().fd;
}

// Fills in the header as the old driver did, in the program's own first fragment, and sends the
// fragments as one datagram to the immediate address at the destination socket.
uint8_t Transmit(EventControlBlock& block) {
  if (!FragmentsUsable(block)) return kIpxMalformed;
  size_t total = FragmentBytes(block);
  if (total < kHeaderBytes || total > static_cast<size_t>(kIpxMaxPacket)) return kIpxMalformed;
  int fd = SendingDescriptor(block.socket);
  if (fd < 0) return kIpxNetworkFailure;

  IpxHeader header;
  std::memcpy(&header, block.fragments[0].address, kHeaderBytes);
  sockaddr_in destination;
  sockaddr_in local;
  int error = ipx::DestinationOf(block.immediateAddress, ipx::ReadBigEndian(header.destinationSocket),
                                 destination);
  if (error == 0) error = ipx::LocalAddressTowards(destination, local);
  if (error != 0) return SendFailure(error);
  ipx::WriteBigEndian(0xFFFF, header.checksum);  // IPX sends no checksum
  ipx::WriteBigEndian(static_cast<uint16_t>(total), header.length);
  header.transportControl = 0;
  std::memset(header.sourceNetwork, 0, sizeof header.sourceNetwork);
  ipx::NodeOf(local, header.sourceNode);
  ipx::WriteBigEndian(block.socket, header.sourceSocket);
  std::memcpy(block.fragments[0].address, &header, kHeaderBytes);

  uint8_t packet[kIpxMaxPacket];
  size_t at = 0;
  for (uint16_t i = 0; i < block.fragmentCount; ++i) {
    std::memcpy(packet + at, block.fragments[i].address, block.fragments[i].size);
    at += block.fragments[i].size;
  }
  if (sendto(fd, packet, total, 0, reinterpret_cast<const sockaddr*>(&destination),
             sizeof destination) < 0)
    return SendFailure(errno);
  return kIpxDone;
}

// What IPX would never have handed over: no whole header, a length that is not the size, a
// packet from another network or to another socket, or a source node that is not the station
// it came from (a forged sender, which an answer would otherwise be steered to).
bool Acceptable(const uint8_t* packet, size_t size, const sockaddr_in& from, uint16_t socket) {
  if (size < kHeaderBytes || size > static_cast<size_t>(kIpxMaxPacket)) return false;
  IpxHeader header;
  std::memcpy(&header, packet, kHeaderBytes);
  uint8_t sender[6];
  ipx::NodeOf(from, sender);
  static constexpr uint8_t kLocalNetwork[4] = {0, 0, 0, 0};
  return ipx::ReadBigEndian(header.length) == size &&
         std::equal(kLocalNetwork, kLocalNetwork + 4, header.sourceNetwork) &&
         std::equal(sender, sender + 6, header.sourceNode) &&
         ipx::ReadBigEndian(header.destinationSocket) == socket;
}

// Copies the packet over the fragments in order; false when it does not fit (what fits is
// copied, nothing beyond a fragment is written).
bool Scatter(const uint8_t* packet, size_t size, EventControlBlock& block) {
  size_t at = 0;
  for (uint16_t i = 0; i < block.fragmentCount && at < size; ++i) {
    size_t part = std::min<size_t>(block.fragments[i].size, size - at);
    std::memcpy(block.fragments[i].address, packet + at, part);
    at += part;
  }
  return at == size;
}

// A datagram fills the oldest listen posted on its socket; with none posted it is lost, as on
// an IPX network.
void Receive(const OpenSocket& open) {
  uint8_t packet[kIpxMaxPacket];
  for (int read = 0; read < kReadsPerSocket; ++read) {
    sockaddr_in from;
    socklen_t fromLength = sizeof from;
    ssize_t size = recvfrom(open.fd, packet, sizeof packet, MSG_TRUNC,
                            reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (size < 0) return;
    if (fromLength != sizeof from || !Acceptable(packet, static_cast<size_t>(size), from, open.number))
      continue;
    auto listen = std::find_if(driver.listens.begin(), driver.listens.end(),
                               [&open](const PostedListen& l) { return l.socket == open.number; });
    if (listen == driver.listens.end()) continue;
    EventControlBlock& block = *listen->block;
    driver.listens.erase(listen);
    ipx::NodeOf(from, block.immediateAddress);
    Complete(&block, Scatter(packet, static_cast<size_t>(size), block) ? kIpxDone : kIpxMalformed);
  }
}

bool ReceiveArrived() {
  if (driver.readiness < 0) return false;
  epoll_event ready[kSocketTableSize];
  int count = epoll_wait(driver.readiness, ready, static_cast<int>(kSocketTableSize), 0);
  for (int i = 0; i < count; ++i)
    if (OpenSocket* open = FindSocket(static_cast<uint16_t>(ready[i].data.u32))) Receive(*open);
  return count > 0;
}

// Calls the event routines of the blocks that completed before this delivery began. A routine
// may post, cancel or close: what it completes waits for the next delivery, so that no routine
// runs inside another and a re-posting routine cannot keep this one going.
bool DeliverCompleted() {
  uint64_t end = driver.serial;
  bool any = false;
  while (!driver.completed.empty() && driver.completed.front().serial < end) {
    Completion done = driver.completed.front();
    driver.completed.pop_front();
    done.block->completionCode = done.code;
    done.block->inUse = 0;
    any = true;
    if (done.block->eventRoutine != nullptr) done.block->eventRoutine(done.block);
  }
  return any;
}

// Whether anything arrived or completed. A poll point reached from inside an event routine
// delivers nothing.
bool Deliver() {
  if (driver.delivering || (driver.sockets.empty() && driver.completed.empty())) return false;
  struct Delivering {
    Delivering() { driver.delivering = true; }
    ~Delivering() { driver.delivering = false; }  // also when a routine throws out of a test
  } scope;
  bool arrived = ReceiveArrived();
  return DeliverCompleted() || arrived;
}

int BoundSocket(uint16_t number) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(number);
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool Watch(int fd, uint16_t number) {
  if (driver.readiness < 0) driver.readiness = epoll_create1(EPOLL_CLOEXEC);
  epoll_event event = {};
  event.events = EPOLLIN;
  event.data.u32 = number;
  return driver.readiness >= 0 && epoll_ctl(driver.readiness, EPOLL_CTL_ADD, fd, &event) == 0;
}

void StopWatchingWhenClosed() {
  if (!driver.sockets.empty() || driver.readiness < 0) return;
  close(driver.readiness);
  driver.readiness = -1;
}

}  // namespace

bool IpxDriverPresent() {
  const char* setting = std::getenv("ZU_IPX");
  if (setting != nullptr && strcasecmp(setting, "off") == 0) return false;
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

uint8_t IpxOpenSocket(uint16_t socket) {
  if (!IpxDriverPresent() || FindSocket(socket) != nullptr) return kIpxNetworkFailure;
  // Socket 0 asks the old driver for a socket number of its choosing, which this interface
  // cannot hand back.
  if (socket == 0 || driver.sockets.size() >= kSocketTableSize) return kIpxUndeliverable;
  int fd = BoundSocket(socket);
  if (fd < 0) return kIpxUndeliverable;
  if (!Watch(fd, socket)) {
    close(fd);
    StopWatchingWhenClosed();
    return kIpxUndeliverable;
  }
  driver.sockets.push_back({socket, fd});
  return kIpxDone;
}

void IpxCloseSocket(uint16_t socket) {
  auto open = std::find_if(driver.sockets.begin(), driver.sockets.end(),
                           [socket](const OpenSocket& s) { return s.number == socket; });
  if (open == driver.sockets.end()) return;
  close(open->fd);
  driver.sockets.erase(open);
  StopWatchingWhenClosed();
  std::erase_if(driver.listens, [socket](const PostedListen& listen) {
    if (listen.socket != socket) return false;
    Complete(listen.block, kIpxCancelled);
    return true;
  });
}

void IpxSendPacket(EventControlBlock* block) {
  Withdraw(block);
  block->inUse = kInUseSending;
  Complete(block, Transmit(*block));
}

void IpxListenForPacket(EventControlBlock* block) {
  Withdraw(block);
  block->inUse = kInUseListening;
  if (FindSocket(block->socket) == nullptr)
    Complete(block, kIpxNetworkFailure);
  else if (!FragmentsUsable(*block))
    Complete(block, kIpxMalformed);
  else
    driver.listens.push_back({block, block->socket});
}

// A send has left when it is posted, so only a listen can still be cancelled; a block that has
// completed but whose event routine has not run yet cannot be.
uint8_t IpxCancelEvent(EventControlBlock* block) {
  auto listen = std::find_if(driver.listens.begin(), driver.listens.end(),
                             [block](const PostedListen& l) { return l.block == block; });
  if (listen != driver.listens.end()) {
    driver.listens.erase(listen);
    Complete(block, kIpxCancelled);
    return kIpxDone;
  }
  bool completing = std::any_of(driver.completed.begin(), driver.completed.end(),
                                [block](const Completion& c) { return c.block == block; });
  return completing ? kIpxCannotCancel : kIpxNetworkFailure;
}

void IpxRelinquishControl() {
  if (!Deliver() && IpxAwaitDatagram(kRelinquishWaitUs)) Deliver();
}

void IpxLocalNode(uint8_t node[6]) {
  sockaddr_in towards;
  sockaddr_in local;
  if (ipx::DestinationOf(ipx::kBroadcastNode, 0, towards) != 0 ||
      ipx::LocalAddressTowards(towards, local) != 0) {
    local = {};
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ipx::NodeOf(local, node);
}

void IpxPoll() { Deliver(); }

bool IpxSocketsOpen() { return !driver.sockets.empty(); }

int IpxWakeDescriptor() { return driver.readiness; }

bool IpxAwaitDatagram(long microseconds) {
  microseconds = std::max(microseconds, 0L);
  pollfd watched = {IpxWakeDescriptor(), POLLIN, 0};
  timespec timeout = {microseconds / 1000000, microseconds % 1000000 * 1000};
  return ppoll(&watched, watched.fd >= 0 ? 1 : 0, &timeout, nullptr) > 0;
}

}  // namespace zu
