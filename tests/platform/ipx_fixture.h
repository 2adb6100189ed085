// The headless platform with the IPX driver set up for a test on this machine alone:
// broadcasts go to the loopback network's broadcast address, and two socket numbers that no
// other test holds.
#pragma once

#include <cstdlib>

#include "ipx_peer.h"
#include "platform/ipx.h"
#include "zu_test.h"

namespace zu::test {

class IpxTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    setenv("ZU_IPX_BROADCAST", "127.255.255.255", 1);
    unsetenv("ZU_IPX");
    mine = FreeSocketNumber();
    for (int tries = 0; tries < 16 && (theirs == 0 || theirs == mine); ++tries)
      theirs = FreeSocketNumber();
    ASSERT_NE(theirs, mine);
  }
  uint16_t mine = 0;
  uint16_t theirs = 0;
};

}  // namespace zu::test
