// The speaker through SDL's file-writing audio driver: what a listener would hear, sample by
// sample (48 000 a second, 16-bit, mono).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "sdl_fixture.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "temporary_folder.h"

namespace zu::test {
namespace {

constexpr int kRate = 48000;

class SpeakerTest : public SdlTest {
 protected:
  void SetUp() override {
    soundFile = (folder / "played.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);
    SdlTest::SetUp();
  }
  // Leaves graphics mode, which closes the audio device, and reads what it played.
  std::vector<int16_t> Heard() {
    restorecrtmode();
    std::ifstream in(soundFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  TemporaryFolder folder{"speaker"};
  std::string soundFile;
};

// How many separate stretches of sound have `hz` as their main tone: windows of half a
// millisecond whose energy lies mostly at that frequency, counted once per run of them.
int TonesAt(const std::vector<int16_t>& samples, int hz) {
  constexpr size_t kWindow = kRate / 2000;
  int stretches = 0;
  bool inside = false;
  for (size_t start = 0; start + kWindow <= samples.size(); ++start) {
    std::complex<double> bin = 0;
    double energy = 0;
    for (size_t i = 0; i < kWindow; ++i) {
      double v = samples[start + i];
      energy += v * v;
      bin += v * std::polar(1.0, -2 * M_PI * hz * double(i) / kRate);
    }
    bool tone = energy > 0 && 2 * std::norm(bin) / (kWindow * energy) > 0.6;
    if (tone && !inside) ++stretches;
    inside = tone;
  }
  return stretches;
}

size_t FirstSound(const std::vector<int16_t>& samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0) return i;
  return samples.size();
}

size_t EndOfSound(const std::vector<int16_t>& samples) {
  for (size_t i = samples.size(); i > 0; --i)
    if (samples[i - 1] != 0) return i;
  return 0;
}

TEST_F(SpeakerTest, TheMessageBoxSweepSoundsItsHighTonesAndEndsInSilence) {
  std::string error;
  ASSERT_TRUE(LoadFont(DefaultFontPath(), error)) << error;
  InitLayout();
  PushKeyByte(13);  // waiting already, so the box closes after its first blink
  MessageBox("Ошибка!"_cp);
  EXPECT_EQ(SpeakerFrequency(), 0u);
  delay(300);
  std::vector<int16_t> samples = Heard();

  size_t first = FirstSound(samples), end = EndOfSound(samples);
  ASSERT_LT(first, end) << "the sweep is silent";
  // 180 steps, each sounding 8000 Hz and then 12000 Hz.
  EXPECT_EQ(TonesAt(samples, 8000), 180);
  EXPECT_EQ(TonesAt(samples, 12000), 180);
  // The steps' own tones, n + r Hz for n from 200 down to 21, are low: half periods of over a
  // millisecond between the changes of sign.
  int lowHalfPeriods = 0;
  for (size_t i = first, run = 0; i + 1 < end; ++i, ++run) {
    if ((samples[i] > 0) == (samples[i + 1] > 0)) continue;
    if (run > 48) ++lowHalfPeriods;
    run = 0;
  }
  EXPECT_GE(lowHalfPeriods, 10);
  // Then the speaker is off: at least the last 200 ms are silence.
  EXPECT_LE(end + kRate / 5, samples.size());
}

TEST_F(SpeakerTest, NosoundSilencesTheToneAtOnce) {
  delay(50);
  sound(1000);
  delay(100);
  nosound();
  delay(300);
  std::vector<int16_t> samples = Heard();
  size_t first = FirstSound(samples), end = EndOfSound(samples);
  ASSERT_LT(first, end) << "sound(1000) is not heard";
  double heardMs = (end - first) * 1000.0 / kRate;
  EXPECT_GE(heardMs, 95);
  EXPECT_LE(heardMs, 160);
  EXPECT_GE(TonesAt(samples, 1000), 1);
  EXPECT_LE(end + kRate / 4, samples.size()) << "the tone goes on after nosound";
}

TEST_F(SdlTest, WithoutAnAudioDeviceTheSpeakerIsSilentAndTheProgramRuns) {
  restorecrtmode();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string reason;
  ASSERT_TRUE(EnterGraphicsMode(reason)) << reason;
  sound(440);
  delay(10);
  EXPECT_EQ(SpeakerFrequency(), 440u);
  nosound();
  PushKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(getch(), 27);
}

TEST_F(SdlTest, AnAudioDeviceThatCannotOpenLeavesNoNoiseOnTheTerminal) {
  // The sound library describes its failed attempt at length on standard error; the user of a
  // machine without a sound card needs none of it.
  restorecrtmode();
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "zu-no-such-device", 1);
  ::testing::internal::CaptureStderr();
  std::string reason;
  bool entered = EnterGraphicsMode(reason);
  std::fputs("after the mode\n", stderr);
  std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(entered) << reason;
  EXPECT_EQ(said, "after the mode\n");
}

}  // namespace
}  // namespace zu::test
