// The lab network made with ip: a bridge in a namespace of its own, a veth link to each station.
#include "lab_network.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

namespace zu::test {

// Builds a throwaway network by running ip commands through the shell, one namespace for the
// bridge and one for each station. Every step after the first two checks goes through Run, which
// notes a failing command in why_; the constructor stops there, and Ready() is true only while
// why_ is empty. Enter and SetLink look stations up in namespaces_, so an index that was never
// made is refused. The destructor deletes what was recorded, after a partial setup too.
LabNetwork::LabNetwork(int stations) : prefix_("zu" + std::to_string(getpid() % 100000)) {
  if (geteuid() != 0) {
    why_ = "a network of its own needs root";
    return;
  }
  if (std::system("ip -V >/dev/null 2>&1") != 0) {
    why_ = "the ip command (iproute2) is missing";
    return;
  }
  // The bridge lives in a namespace of its own too, so that nothing of the test touches the
  // machine's own network.
  bridge_ = prefix_ + "hub";
  if (!Run("ip netns add " + bridge_) ||
      !Run("ip -n " + bridge_ + " link add br0 type bridge") ||
      !Run("ip -n " + bridge_ + " link set br0 up"))
    return;
  for (int i = 0; i < stations; ++i) {
    std::string name = prefix_ + "s" + std::to_string(i);
    std::string port = "p" + std::to_string(i);
    if (!Run("ip netns add " + name)) return;
    // Recorded as soon as it exists, so that the destructor removes it even when a later step for
    // this station fails.
    namespaces_.push_back(name);
    // The peer end is created inside the station's namespace, so every station can call its link
    // eth0 without a clash.
    if (!Run("ip -n " + bridge_ + " link add " + port + " type veth peer name eth0 netns " + name) ||
        !Run("ip -n " + bridge_ + " link set " + port + " master br0 up") ||
        !Run("ip -n " + name + " addr add " + Address(i) + "/24 dev eth0") ||
        !Run("ip -n " + name + " link set eth0 up") || !Run("ip -n " + name + " link set lo up") ||
        !Run("ip -n " + name + " route add default dev eth0"))
      return;
  }
}

LabNetwork::~LabNetwork() {
  // Deleting a namespace destroys the veth end in it, and the other end goes with it.
  for (const std::string& name : namespaces_) std::system(("ip netns del " + name + " 2>/dev/null").c_str());
  if (!bridge_.empty()) std::system(("ip netns del " + bridge_ + " 2>/dev/null").c_str());
}

bool LabNetwork::Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
  why_ = "cannot set up the lab network: " + command;
  return false;
}

bool LabNetwork::Enter(int index) const {
  if (index < 0 || index >= static_cast<int>(namespaces_.size())) return false;
  int fd = open(("/run/netns/" + namespaces_[index]).c_str(), O_RDONLY | O_CLOEXEC);
  // setns moves only the calling thread, so enter before starting others. The descriptor is needed
  // for the call alone; membership outlasts its closing.
  bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
  if (fd >= 0) close(fd);
  return entered;
}

bool LabNetwork::SetLink(int index, bool up) {
  if (index < 0 || index >= static_cast<int>(namespaces_.size())) return false;
  const std::string ip = "ip -n " + namespaces_[index] + " ";
  if (!up) return Run(ip + "link set eth0 down");
  // replace succeeds whether or not the default route is still there, where add would fail on an
  // existing one.
  return Run(ip + "link set eth0 up") && Run(ip + "route replace default dev eth0");
}

std::string LabNetwork::Address(int index) { return "10.201.0." + std::to_string(index + 1); }

}  // namespace zu::test
