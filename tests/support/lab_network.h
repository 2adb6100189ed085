// Test support for stations on a network of their own: network namespaces, made by the test and
// joined by a virtual Ethernet link, in which child processes work as stations of a lab
// (10.201.0.1, 10.201.0.2, … on 10.201.0.0/24, the default route over the link). Root only.
#pragma once

#include <string>
#include <vector>

namespace zu::test {

class LabNetwork {
 public:
  // Makes `stations` namespaces (two or more) on one bridge; Ready() says whether it worked,
  // Why() why not.
  explicit LabNetwork(int stations);
  ~LabNetwork();
  LabNetwork(const LabNetwork&) = delete;
  LabNetwork& operator=(const LabNetwork&) = delete;

  bool Ready() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  // Moves the calling process (a child of the test) into station `index`'s namespace.
  bool Enter(int index) const;
  static std::string Address(int index);  // "10.201.0.<index + 1>"
  // Takes station `index`'s link down, as a pulled cable does (its routes go with it), or
  // brings it up again with its routes.
  bool SetLink(int index, bool up);

 private:
  bool Run(const std::string& command);
  std::string prefix_;
  std::vector<std::string> namespaces_;
  std::string bridge_;
  std::string why_;
};

}  // namespace zu::test
