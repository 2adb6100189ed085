// The speaker's square wave: tone changes queued with their times and played by the audio callback.
#include "platform/sdl/tone.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>

namespace zu::sdl {

namespace {

constexpr int kRate = 48000;  // 8000 and 12000 Hz are whole numbers of samples a period
constexpr int16_t kAmplitude = 6000;
// The speaker switched within microseconds, which no sound card can reproduce: the message
// box holds 8000 and 12000 Hz for no measurable time. Every tone therefore sounds for at least
// half a millisecond (a few periods), so that each one is heard.
constexpr uint64_t kShortestTone = kRate / 2000;
// A program that switches faster than that for long would make the sound lag ever further
// behind; beyond this many waiting changes the oldest are given up.
constexpr size_t kMostPending = 4096;

struct Change {
  unsigned hz;
  uint64_t at;  // in samples since the device was opened, by the program's clock
};

// Shared with the audio thread, under the device lock. Never destroyed, so that an exit
// while the device still plays does not pull the state from under the callback.
struct ToneState {
  SDL_AudioDeviceID device = 0;
  std::chrono::steady_clock::time_point opened;
  std::deque<Change> pending;
  unsigned hz = 0;
  uint64_t since = 0;   // when the tone playing now was set
  uint64_t played = 0;  // samples of it rendered
  uint32_t phase = 0;
};

ToneState& State() {
  static ToneState* state = new ToneState;
  return *state;
}

uint64_t SamplesSinceOpen(const ToneState& state) {
  auto elapsed = std::chrono::steady_clock::now() - state.opened;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kRate / 1000000);
}

// A waiting change takes over once the tone now playing has lasted as long as the program held
// it, and its shortest time; silence gives way at once, so that a pause never delays a tone.
void TakeDueChanges(ToneState& state) {
  while (!state.pending.empty()) {
    const Change& next = state.pending.front();
    if (state.hz != 0) {
      uint64_t held = next.at > state.since ? next.at - state.since : 0;
      if (state.played < std::max(held, kShortestTone)) return;
    }
    state.hz = next.hz;
    state.since = next.at;
    state.played = 0;
    state.pending.pop_front();
  }
}

void Render(void*, Uint8* stream, int length) {
  ToneState& state = State();
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int i = 0; i < length / 2; ++i) {
    TakeDueChanges(state);
    if (state.hz == 0) {
      out[i] = 0;
    } else {
      out[i] = (state.phase & 0x80000000u) ? -kAmplitude : kAmplitude;
      state.phase += static_cast<uint32_t>((uint64_t{state.hz} << 32) / kRate);
    }
    ++state.played;
  }
}

// Standard error sent to /dev/null while the sound library looks for a device: a sound system
// without a card writes pages of its attempts there, and the program runs silently all the
// same. Returns the descriptor to put back (-1 when nothing was changed).
int QuietStandardError() {
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (saved < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    saved = -1;
  }
  if (null >= 0) close(null);
  return saved;
}

void RestoreStandardError(int saved) {
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

SDL_AudioDeviceID OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = Render;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

}  // namespace

void OpenTone() {
  ToneState& state = State();
  if (state.device != 0) return;
  int saved = QuietStandardError();
  state.device = OpenDevice();
  RestoreStandardError(saved);
  if (state.device == 0) return;
  state.opened = std::chrono::steady_clock::now();
  state.pending.clear();
  state.hz = 0;
  state.since = state.played = 0;
  SDL_PauseAudioDevice(state.device, 0);
}

void CloseTone() {
  ToneState& state = State();
  if (state.device == 0) return;
  SDL_CloseAudioDevice(state.device);
  state.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SetTone(unsigned hz) {
  ToneState& state = State();
  if (state.device == 0) return;
  SDL_LockAudioDevice(state.device);
  if (state.pending.size() >= kMostPending) state.pending.pop_front();
  state.pending.push_back({hz, SamplesSinceOpen(state)});
  SDL_UnlockAudioDevice(state.device);
}

}  // namespace zu::sdl
