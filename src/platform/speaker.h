// The PC speaker: a square-wave tone, or silence.
#pragma once

namespace zu {

void sound(unsigned hz);  // 18 Hz or less is ignored
void nosound();
unsigned SpeakerFrequency();  // 0 when silent

}  // namespace zu
