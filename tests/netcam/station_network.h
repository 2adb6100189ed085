// A small network of stations made for one test (root only): each station a network namespace
// of its own, joined by a bridge to the test's network, on 10.77.0.0/24. Removed with the object.
#pragma once

#include <string>
#include <vector>

namespace zu::test {

class StationNetwork {
 public:
  // The test's side is 10.77.0.1; station k is 10.77.0.(k + 2). Ok() is false, with Why(), when
  // the system would not make it.
  explicit StationNetwork(int stations);
  ~StationNetwork();
  StationNetwork(const StationNetwork&) = delete;
  StationNetwork& operator=(const StationNetwork&) = delete;
  bool Ok() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  std::string Address(int station) const;
  // The command prefix that runs a program inside the station's namespace.
  std::vector<std::string> Launcher(int station) const;
  static constexpr const char* kBroadcast = "10.77.0.255";

 private:
  bool Run(const std::string& command);
  std::vector<std::string> names_;
  std::string why_;
};

}  // namespace zu::test
