// The speaker's frequency, passed on to the backend.
#include "platform/speaker.h"

#include "platform/backend.h"

namespace zu {

static unsigned frequency = 0;

void sound(unsigned hz) {
  // The timer chip cannot divide its clock down to 18 Hz or less; the old library ignored such
  // requests and so do we.
  if (hz <= 18) return;
  frequency = hz;
  CurrentBackend().Tone(hz);
}

void nosound() {
  frequency = 0;
  CurrentBackend().Tone(0);
}

unsigned SpeakerFrequency() { return frequency; }

}  // namespace zu
