// The PC speaker as a square wave through SDL audio.
#pragma once

namespace zu::sdl {

// Opens the audio device; without one the speaker stays silent and SetTone does nothing.
void OpenTone();
void CloseTone();
// A square wave of `hz`, or silence for 0, from now until the next call.
void SetTone(unsigned hz);

}  // namespace zu::sdl
