// Test support for IPX through a tunnel server: a relay of the tests' own, written from the
// tunnelling protocol (registration on socket 2, the assigned node, forwarding by destination
// node), serving on a thread of the test on this machine; and the headers of the protocol.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zu::test {

// A 30-byte IPX header followed by `data`, with its length filled in; nodes are IPv4 address
// and UDP port as the tunnel assigns them.
std::vector<uint8_t> TunnelPacket(const uint8_t destination[6], uint16_t destinationSocket,
                                  const uint8_t source[6], uint16_t sourceSocket,
                                  const std::string& data = "");
// The node the tunnel gives the station at `address`.
void TunnelNodeOf(const sockaddr_in& address, uint8_t node[6]);

// A plain station of the tests' own on a tunnel server at `port` on this machine: it registers
// (again and again, for at most `patienceMs`, so that a server still starting is waited for),
// then sends and receives packets whole.
class TunnelStation {
 public:
  TunnelStation(uint16_t port, int patienceMs);
  ~TunnelStation();
  TunnelStation(const TunnelStation&) = delete;
  TunnelStation& operator=(const TunnelStation&) = delete;

  bool Joined() const { return joined_; }
  const uint8_t* Node() const { return node_; }
  void Send(const std::vector<uint8_t>& packet);
  // Waits up to `ms` for a packet; false when none came.
  bool Receive(std::vector<uint8_t>& packet, int ms);

 private:
  int fd_ = -1;
  bool joined_ = false;
  uint8_t node_[6] = {};
};

class TunnelRelay {
 public:
  TunnelRelay();  // on a free UDP port of this machine, serving at once
  ~TunnelRelay();
  TunnelRelay(const TunnelRelay&) = delete;
  TunnelRelay& operator=(const TunnelRelay&) = delete;

  bool Serving() const { return port_ != 0; }
  uint16_t Port() const { return port_; }
  std::string Setting() const { return "127.0.0.1:" + std::to_string(port_); }
  // The server goes away once it has forwarded this many more packets (0: at once); what is
  // sent to it afterwards meets a closed port.
  void StopAfter(int packets);
  bool Stopped() const { return closed_; }
  int Forwarded() const { return forwarded_; }
  size_t Stations();
  // Every registration as it arrived.
  std::vector<std::vector<uint8_t>> Registrations();

 private:
  void Serve();
  void Register(const sockaddr_in& from, const std::vector<uint8_t>& packet);
  void Forward(const std::vector<uint8_t>& packet);

  int fd_ = -1;
  std::atomic<bool> closed_{false};
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> forwarded_{0};
  std::atomic<int> stopAt_{-1};
  std::mutex mutex_;
  std::vector<sockaddr_in> stations_;
  std::vector<std::vector<uint8_t>> registrations_;
  std::thread thread_;
};

}  // namespace zu::test
