// A window waiting for input also wakes for a datagram, so that a camera server idle at its
// menu answers at once.
#include "ipx_peer.h"
#include "sdl_fixture.h"

namespace zu::test {
namespace {

using IpxWaitTest = SdlTest;

bool arrived = false;
void NoteArrival(EventControlBlock*) { arrived = true; }

TEST_F(IpxWaitTest, AWaitForInputDeliversADatagram) {
  uint16_t socket = FreeSocketNumber();
  ASSERT_EQ(IpxOpenSocket(socket), kIpxDone);
  IpxBuffers listen;
  PostTestListen(listen, socket, 10, NoteArrival);
  Pipe go;
  pid_t peer = SendWhenSignalled(go, socket, "wake");
  go.Signal();
  // The backend itself, not the platform's poll point, which would deliver after the wait.
  for (int i = 0; i < 1000 && !arrived; ++i) backend->Poll(true);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(listen.Data(4), "wake");
  EXPECT_EQ(WaitForExit(peer, 10000), 0);
  IpxCloseSocket(socket);
}

}  // namespace
}  // namespace zu::test
