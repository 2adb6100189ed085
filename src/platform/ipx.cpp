// The IPX driver's calls over UDP: the socket table, posts and cancels, delivery at poll points.
#include "platform/ipx.h"

#include <poll.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/ipx_arrival.h"
#include "platform/ipx_packet.h"
#include "platform/ipx_tunnel.h"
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
constexpr unsigned kReadBatch = 16;
// How long Relinquish Control waits for a datagram when nothing has happened since it was last
// called.
constexpr long kRelinquishWaitUs = 1000;
// A send is answered, as a rule, within a round trip of the network. Until that long after the
// station's own last send, a wait for datagrams looks again without sleeping: waking a sleeping
// program costs as much as the trip itself. A station that has not sent for that long sleeps.
constexpr auto kAnswerWindow = std::chrono::microseconds(100);
// A long loop of the program (a fill, a filter) looks for datagrams at most this often: often
// enough that a watcher's requests are answered in a fraction of its time-out, seldom enough
// that the looks cost the loop next to nothing.
constexpr auto kWorkLookEvery = std::chrono::microseconds(50);
// The readiness set's mark of the descriptor a wait watches besides the sockets: no socket
// number is this large.
constexpr uint32_t kWatchedMark = 0x10000;

struct OpenSocket {
  uint16_t number;
  int fd;
};

struct PostedListen {
  EventControlBlock* block;
  uint16_t socket;  // as posted: the program may reuse the field while the driver holds the block
  ipx::PostingMoment posted;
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
  bool deliveredSinceRelinquish = false;  // a poll point has changed what the program waits on
  bool lookedLastTime = false;            // the last delivery looked for datagrams
  uint64_t deliveries = 0;
  uint64_t completions = 0;  // blocks handed back to the program
  std::chrono::steady_clock::time_point lastSend;
  std::chrono::steady_clock::time_point nextWorkLook;
  int watched = -1;           // a descriptor of the program's own that the wait watches too
  bool watchedReady = false;  // … and found readable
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

// The receivers never read a packet's source socket, so a packet from a socket this process
// has not opened leaves through any open one.
int SendingDescriptor(uint16_t socket) {
  if (OpenSocket* own = FindSocket(socket)) return own->fd;
  return driver.sockets.empty() ? -1 : driver.sockets.front().fd;
}

// Sends the fragments as one datagram to the immediate address at the destination socket,
// with the header filled in as the old driver did it.
uint8_t Transmit(EventControlBlock& block) {
  if (!ipx::FragmentsUsable(block)) return kIpxMalformed;
  size_t total = ipx::FragmentBytes(block);
  if (total > static_cast<size_t>(kIpxMaxPacket)) return kIpxMalformed;
  int fd = SendingDescriptor(block.socket);
  if (fd < 0) return kIpxNetworkFailure;
  if (ipx::TunnelChosen()) return ipx::TunnelTransmit(block, total);

  sockaddr_in destination;
  sockaddr_in local;
  int error = ipx::DestinationOf(block.immediateAddress, ipx::DestinationSocket(block), destination);
  if (error == 0) error = ipx::LocalAddressTowards(destination, local);
  if (error != 0) return ipx::SendFailure(error);
  uint8_t node[6];
  ipx::NodeOf(local, node);
  ipx::FillHeader(block, node, total);
  uint8_t packet[kIpxMaxPacket];
  ipx::Gather(block, packet);
  if (sendto(fd, packet, total, 0, reinterpret_cast<const sockaddr*>(&destination),
             sizeof destination) < 0)
    return ipx::SendFailure(errno);
  return kIpxDone;
}

// A datagram fills the oldest listen posted on its socket. One that arrived before that listen
// was posted found none when it came (the older ones were filled by datagrams ahead of it, or
// cancelled), and is lost, as on an IPX network: so a late answer to an earlier request is not
// taken for the answer to the next one.
void Take(const uint8_t* packet, size_t size, const sockaddr_in& from, int64_t arrival,
          uint16_t socket) {
  if (!ipx::Acceptable(packet, size, from, socket)) return;
  auto listen = std::find_if(driver.listens.begin(), driver.listens.end(),
                             [socket](const PostedListen& l) { return l.socket == socket; });
  if (listen == driver.listens.end() || ipx::ArrivedBefore(arrival, listen->posted)) return;
  EventControlBlock& block = *listen->block;
  driver.listens.erase(listen);
  ipx::SourceNodeOf(packet, block.immediateAddress);
  Complete(&block, ipx::Scatter(packet, size, block) ? kIpxDone : kIpxMalformed);
}

// Datagrams as one system call reads them, however many have come, up to a batch.
struct Batch {
  uint8_t packets[kReadBatch][kIpxMaxPacket];
  sockaddr_in senders[kReadBatch];
  alignas(cmsghdr) uint8_t controls[kReadBatch][ipx::kArrivalControlBytes];
  iovec parts[kReadBatch];
  mmsghdr messages[kReadBatch];
};

int ReadBatch(int fd, Batch& batch) {
  for (unsigned i = 0; i < kReadBatch; ++i) {
    batch.parts[i] = {batch.packets[i], sizeof batch.packets[i]};
    batch.messages[i] = {};
    batch.messages[i].msg_hdr.msg_name = &batch.senders[i];
    batch.messages[i].msg_hdr.msg_namelen = sizeof batch.senders[i];
    batch.messages[i].msg_hdr.msg_iov = &batch.parts[i];
    batch.messages[i].msg_hdr.msg_iovlen = 1;
    batch.messages[i].msg_hdr.msg_control = batch.controls[i];
    batch.messages[i].msg_hdr.msg_controllen = sizeof batch.controls[i];
  }
  return recvmmsg(fd, batch.messages, kReadBatch, MSG_DONTWAIT, nullptr);
}

// Whether any datagram was read.
bool Receive(const OpenSocket& open) {
  Batch batch;
  int count = ReadBatch(open.fd, batch);
  for (int i = 0; i < count; ++i) {
    const msghdr& message = batch.messages[i].msg_hdr;
    uint16_t socket = open.number;  // through a tunnel, every socket's datagrams come together
    if (ipx::TunnelChosen() &&
        !ipx::TunnelArrival(batch.packets[i], batch.messages[i].msg_len, socket))
      continue;
    // A datagram cut short was larger than IPX carries.
    if ((message.msg_flags & MSG_TRUNC) == 0 && message.msg_namelen == sizeof batch.senders[i])
      Take(batch.packets[i], batch.messages[i].msg_len, batch.senders[i],
           ipx::ArrivalStamp(message), socket);
  }
  return count > 0;
}

timespec Timespec(long microseconds) {
  return {microseconds / 1000000, microseconds % 1000000 * 1000};
}

// Waits up to `microseconds` for a datagram on any open socket (or for the watched descriptor)
// and receives what has come: whether a datagram had.
bool ReceiveReady(long microseconds) {
  if (driver.readiness < 0) return false;
  epoll_event ready[kSocketTableSize + 1];
  timespec timeout = Timespec(microseconds);
  int count = epoll_pwait2(driver.readiness, ready, static_cast<int>(std::size(ready)), &timeout,
                           nullptr);
  bool arrived = false;
  for (int i = 0; i < count; ++i) {
    if (ready[i].data.u32 == kWatchedMark) {
      driver.watchedReady = true;
    } else if (OpenSocket* open = FindSocket(static_cast<uint16_t>(ready[i].data.u32))) {
      arrived = Receive(*open) || arrived;
    }
  }
  return arrived;
}

// A look that does not wait reads the sockets themselves: a read that finds nothing costs less
// than asking the system which sockets have something and then reading. A watched descriptor
// is looked at with the sockets, through the readiness set.
bool LookForArrivals() {
  if (driver.watched >= 0) return ReceiveReady(0);
  bool arrived = false;
  for (const OpenSocket& open : driver.sockets) arrived = Receive(open) || arrived;
  return arrived;
}

// Waits as ReceiveReady does; within the answer window of the last send, without sleeping.
bool AwaitArrival(long microseconds) {
  using std::chrono::steady_clock;
  if (microseconds == 0) return LookForArrivals();  // a poll point that only looks
  auto now = steady_clock::now();
  const auto end = now + std::chrono::microseconds(microseconds);
  for (const auto looking = std::min(driver.lastSend + kAnswerWindow, end);
       now < looking && !driver.watchedReady; now = steady_clock::now())
    if (LookForArrivals()) return true;
  if (driver.watchedReady) return false;
  const auto left = std::chrono::ceil<std::chrono::microseconds>(end - now);
  return ReceiveReady(std::max<long>(static_cast<long>(left.count()), 0));
}

void Sleep(long microseconds) {
  timespec time = Timespec(microseconds);
  if (microseconds > 0) nanosleep(&time, nullptr);
}

// Waits without sockets to watch: for the watched descriptor, or a plain sleep.
void Rest(long microseconds) {
  if (driver.watched < 0) {
    Sleep(microseconds);
    return;
  }
  pollfd watch = {driver.watched, POLLIN, 0};
  timespec timeout = Timespec(microseconds);
  if (ppoll(&watch, 1, &timeout, nullptr) > 0) driver.watchedReady = true;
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
    ++driver.completions;
    any = true;
    driver.deliveredSinceRelinquish = true;
    if (done.block->eventRoutine != nullptr) done.block->eventRoutine(done.block);
  }
  return any;
}

// Whether anything arrived or completed; the wait for a datagram is skipped while completed
// blocks wait for their routines. A poll point reached from inside an event routine delivers
// nothing, and only waits.
//
// A look for datagrams is a system call, as dear as the send itself. Right after a delivery
// that looked, blocks completed meanwhile (the send just posted) are delivered without another
// look, which would find only what had arrived a moment later; the next delivery looks, so a
// routine that always posts again cannot keep datagrams from coming in.
bool Deliver(long waitUs) {
  if (driver.delivering || (driver.sockets.empty() && driver.completed.empty())) {
    Rest(waitUs);
    return false;
  }
  struct Delivering {
    Delivering() { driver.delivering = true; }
    ~Delivering() { driver.delivering = false; }  // also when a routine throws out of a test
  } scope;
  ++driver.deliveries;
  const bool look = driver.completed.empty() || !driver.lookedLastTime;
  driver.lookedLastTime = look;
  bool arrived = look && AwaitArrival(driver.completed.empty() ? waitUs : 0);
  return DeliverCompleted() || arrived;
}

int BoundSocket(uint16_t number) {
  if (ipx::TunnelChosen()) return ipx::TunnelEndpoint();
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(number);
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0 || !ipx::StampArrivals(fd) ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool AddToReadiness(int fd, uint32_t mark) {
  epoll_event event = {};
  event.events = EPOLLIN;
  event.data.u32 = mark;
  return epoll_ctl(driver.readiness, EPOLL_CTL_ADD, fd, &event) == 0;
}

// The set is made with the first socket, and then takes in a descriptor that a wait watches.
bool Watch(int fd, uint16_t number) {
  if (driver.readiness < 0) {
    driver.readiness = epoll_create1(EPOLL_CLOEXEC);
    if (driver.readiness >= 0 && driver.watched >= 0) AddToReadiness(driver.watched, kWatchedMark);
  }
  return driver.readiness >= 0 && AddToReadiness(fd, number);
}

// A wait that watches a descriptor of the program's own besides the sockets, for its length.
struct Watching {
  explicit Watching(int fd) {
    driver.watched = fd;
    driver.watchedReady = false;
    if (driver.readiness >= 0) AddToReadiness(fd, kWatchedMark);
  }
  ~Watching() {
    if (driver.readiness >= 0) epoll_ctl(driver.readiness, EPOLL_CTL_DEL, driver.watched, nullptr);
    driver.watched = -1;
    driver.watchedReady = false;
  }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;
};

// Delivers until `deadline`, or until a watched descriptor is readable. Each pass waits out the
// rest of the time or delivers what arrived, a bounded number of datagrams at a time, so the
// passes end by the deadline.
void DeliverUntil(std::chrono::steady_clock::time_point deadline) {
  using std::chrono::steady_clock;
  for (auto left = deadline - steady_clock::now(); left.count() > 0 && !driver.watchedReady;
       left = deadline - steady_clock::now())
    Deliver(static_cast<long>(std::chrono::ceil<std::chrono::microseconds>(left).count()));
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
  if (ipx::ChooseTunnel()) return ipx::TunnelJoined();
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
  // A tunnel's sockets are duplicates of one, which the system would go on watching.
  if (driver.readiness >= 0) epoll_ctl(driver.readiness, EPOLL_CTL_DEL, open->fd, nullptr);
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
  const uint8_t code = Transmit(*block);
  if (code == kIpxDone) driver.lastSend = std::chrono::steady_clock::now();
  Complete(block, code);
}

void IpxListenForPacket(EventControlBlock* block) {
  Withdraw(block);
  block->inUse = kInUseListening;
  OpenSocket* open = FindSocket(block->socket);
  if (open == nullptr) {
    Complete(block, kIpxNetworkFailure);
  } else if (!ipx::FragmentsUsable(*block)) {
    Complete(block, kIpxMalformed);
  } else {
    driver.listens.push_back({block, block->socket, ipx::MomentNow()});
  }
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

// A wait loop tests its blocks, reads the clock (a poll point) and relinquishes control: when
// the poll point has already delivered something, the loop must see it at once, not after a
// wait for more.
void IpxRelinquishControl() {
  IpxDeliverWithin(driver.deliveredSinceRelinquish ? 0 : kRelinquishWaitUs);
  driver.deliveredSinceRelinquish = false;
}

void IpxLocalNode(uint8_t node[6]) {
  if (ipx::TunnelChosen()) return ipx::TunnelNode(node);
  sockaddr_in towards;
  sockaddr_in local;
  if (ipx::DestinationOf(ipx::kBroadcastNode, 0, towards) != 0 ||
      ipx::LocalAddressTowards(towards, local) != 0) {
    local = {};
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ipx::NodeOf(local, node);
}

void IpxPoll() {
  ipx::TunnelTend(!driver.sockets.empty());
  Deliver(0);
}

uint64_t IpxDeliveries() { return driver.deliveries; }

uint64_t IpxCompletions() { return driver.completions; }

bool IpxSocketsOpen() { return !driver.sockets.empty(); }

int IpxWakeDescriptor() { return driver.readiness; }

bool IpxDeliverWithin(long microseconds) {
  ipx::TunnelTend(!driver.sockets.empty());
  return Deliver(std::max(microseconds, 0L));
}

void IpxDeliverUntil(std::chrono::steady_clock::time_point deadline) { DeliverUntil(deadline); }

bool IpxDeliverUntilReadable(int descriptor, std::chrono::steady_clock::time_point deadline) {
  Watching scope(descriptor);
  DeliverUntil(deadline);
  return driver.watchedReady;
}

void IpxWorkPoint() {
  if (driver.sockets.empty() && driver.completed.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < driver.nextWorkLook) return;
  driver.nextWorkLook = now + kWorkLookEvery;
  Deliver(0);
}

}  // namespace zu
