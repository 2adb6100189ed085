// Network tests run in a network namespace of their own when the system allows it (as root), so
// that the camera's fixed ports are theirs alone whatever else runs on the machine.
#pragma once

namespace zu::test {

// Moves the calling process into a fresh network namespace with its loopback device up; the
// programs it starts inherit it. false when the system does not allow it: the tests then share
// the machine's network, and the suite runs them one at a time.
bool EnterPrivateNetwork();

}  // namespace zu::test
