// Delays and clocks taken from the backend, and the DOS compiler's random generator.
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/ipx.h"

namespace zu {

static uint32_t randomState = 1;  // the library's seed before any SeedDosRandom

void delay(unsigned ms) {
  CurrentBackend().Delay(ms);
  IpxPoll();
}

uint32_t ClockMs() {
  PollPoint();
  return CurrentBackend().NowMs();
}

uint32_t BiosTicks() { return static_cast<uint32_t>(uint64_t{ClockMs()} * 182 / 10000); }

uint32_t ClockSeconds() { return CurrentBackend().NowSeconds(); }

int DosRandom() {
  randomState = randomState * 22695477u + 1u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void SeedDosRandom(unsigned seed) { randomState = seed; }

}  // namespace zu
