/*
 * Builds a bridged network by running ip commands through the shell. The constructor gives the
 * bridge the test's address, then makes a namespace per station and joins it by a veth pair, the
 * outer end on the bridge and the inner one in the namespace. It stops at the first command that
 * fails, whose text Run keeps as the reason.
 */
#include "station_network.h"

#include <unistd.h>

#include <cstdlib>

namespace zu::test {

namespace {

// A test that crashed could not remove its namespaces: those of processes that are gone are
// removed by the next one.
void RemoveLeftOvers() {
  // For zucam-123-0, p becomes 123-0 and then 123; the namespace goes if /proc/123 does not exist.
  std::system(
      "for n in $(ip netns list 2>/dev/null | grep -o '^zucam-[0-9]*-[0-9]*'); do "
      "p=${n#zucam-}; p=${p%-*}; [ -d /proc/$p ] || ip netns del $n; done");
}

}  // namespace

StationNetwork::StationNetwork(int stations) {
  if (geteuid() != 0) {
    why_ = "network namespaces need root";
    return;
  }
  RemoveLeftOvers();
  if (!Run("ip link add zucam0 type bridge") || !Run(std::string("ip addr add 10.77.0.1/24 broadcast ") + kBroadcast + " dev zucam0") ||
      !Run("ip link set zucam0 up"))
    return;
  for (int k = 0; k < stations; ++k) {
    const std::string name = "zucam-" + std::to_string(getpid()) + "-" + std::to_string(k);
    const std::string outer = "zuc" + std::to_string(k) + "o", inner = "zuc" + std::to_string(k) + "i";
    if (!Run("ip netns add " + name)) return;
    // Recorded at once, so that the destructor deletes it even if a later step fails.
    names_.push_back(name);
    if (!Run("ip link add " + outer + " type veth peer name " + inner) ||
        !Run("ip link set " + inner + " netns " + name) ||
        !Run("ip link set " + outer + " master zucam0 up") ||
        !Run("ip -n " + name + " addr add " + Address(k) + "/24 broadcast " + kBroadcast +
             " dev " + inner) ||
        !Run("ip -n " + name + " link set " + inner + " up") ||
        !Run("ip -n " + name + " link set lo up"))
      return;
  }
}

// Deleting a namespace deletes the veth pair in it; the bridge goes last.
StationNetwork::~StationNetwork() {
  if (geteuid() != 0) return;
  for (const std::string& name : names_) Run("ip netns del " + name);
  Run("ip link del zucam0");
}

std::string StationNetwork::Address(int station) const {
  return "10.77.0." + std::to_string(station + 2);
}

std::vector<std::string> StationNetwork::Launcher(int station) const {
  // The index is not checked: it must be below the number of namespaces made.
  return {"ip", "netns", "exec", names_[static_cast<size_t>(station)]};
}

bool StationNetwork::Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
  why_ = "\"" + command + "\" failed";
  return false;
}

}  // namespace zu::test
