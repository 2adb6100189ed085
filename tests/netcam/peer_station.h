// A station played by the tests over plain UDP sockets: IPX packets of the camera protocol
// built and read byte by byte, as another machine's driver would put them on the wire.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zu::test {

inline constexpr uint16_t kServerPort = 0x7667;
inline constexpr uint16_t kClientPort = 0x7767;
inline constexpr int kHeaderBytes = 30;

struct Datagram {
  std::vector<uint8_t> header;  // the 30-byte IPX header
  std::vector<uint8_t> data;    // what follows it
  sockaddr_in from{};
  std::string Tag() const;      // the first six data bytes
  uint32_t Number() const;      // bytes 6–9, little-endian
  uint16_t Count() const;       // bytes 10–11
};

// 12 bytes: tag, number, count; then `extra` bytes of `fill`.
std::vector<uint8_t> CameraPacket(const std::string& tag, uint32_t number, uint16_t count,
                                  size_t extra = 0, uint8_t fill = 0);
std::vector<uint8_t> ConnectionRequest();
void PutLittleEndian(std::vector<uint8_t>& packet, uint32_t number);  // bytes 6–9
// The 546-byte block reply to `request` from `frame`, carrying `count` bytes.
std::vector<uint8_t> BlockReply(const Datagram& request, const std::vector<uint8_t>& frame);

class PeerStation {
 public:
  // Bound to address:port with the port shared and broadcasts allowed.
  PeerStation(const std::string& address, uint16_t port);
  ~PeerStation();
  PeerStation(const PeerStation&) = delete;
  PeerStation& operator=(const PeerStation&) = delete;
  bool Bound() const { return descriptor_ >= 0; }
  // The packet behind an IPX header from this station to address:port.
  void Send(const std::string& address, uint16_t port, const std::vector<uint8_t>& data);
  void ReplyTo(const Datagram& request, uint16_t port, const std::vector<uint8_t>& data);
  std::optional<Datagram> Receive(int timeoutMs);
  // Receives while `pump` runs the program's side between looks, for at most timeoutMs.
  std::optional<Datagram> ReceivePumping(const std::function<void()>& pump, int timeoutMs);

 private:
  int descriptor_ = -1;
  uint8_t node_[6] = {};
  bool anyAddress_ = false;
  uint16_t port_ = 0;
};

// A camera station on a thread of its own: every packet that reaches it is handed to `answer`,
// which may send replies from this station or any other. It stops when destroyed or after
// `lifetimeMs`.
class PlayedStation {
 public:
  using Answer = std::function<void(PeerStation& self, const Datagram& request)>;
  PlayedStation(Answer answer, const std::string& address = "0.0.0.0",
                uint16_t port = kServerPort, int lifetimeMs = 30000);
  ~PlayedStation();
  std::vector<Datagram> Requests();  // every packet received so far
  bool Bound() const { return station_.Bound(); }

 private:
  PeerStation station_;
  Answer answer_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Datagram> requests_;
  std::thread thread_;
};

// Whether a camera station at `address` answers a connection request within timeoutMs; the
// asking socket is closed again, so that the port is free for the program's own client.
bool StationAnswers(const std::string& address, int timeoutMs);
// Asks until the station answers, for at most about 20 seconds.
bool StationComesUp(const std::string& address);
// Whether a camera station answers a connection request sent to every node through the tunnel
// server at `port` on this machine, as a watcher's first packet is; asked until `patienceMs`
// have passed.
bool StationAnswersThroughTunnel(uint16_t port, int patienceMs);

// A 262144-byte frame whose bytes differ from their neighbours and from the next row's.
std::vector<uint8_t> PatternFrame(uint8_t seed);

}  // namespace zu::test
