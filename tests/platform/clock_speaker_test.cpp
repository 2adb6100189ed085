// The DOS compiler's random generator and the speaker.
#include "platform/clock.h"
#include "platform/speaker.h"
#include "zu_test.h"

namespace zu::test {
namespace {

TEST(Random, FollowsTheClassicGenerator) {
  // Without a seed the generator starts from seed 1, as the old library did.
  EXPECT_EQ(DosRandom(), 346);
  EXPECT_EQ(DosRandom(), 130);
  EXPECT_EQ(DosRandom(), 10982);
  SeedDosRandom(7);
  std::vector<int> run = {DosRandom(), DosRandom(), DosRandom()};
  EXPECT_EQ(run, (std::vector<int>{2424, 31604, 10557}));
  SeedDosRandom(7);
  // A seeded run repeats.
  EXPECT_EQ((std::vector<int>{DosRandom(), DosRandom(), DosRandom()}), run);
  for (int i = 0; i < 10000; ++i) {
    int r = DosRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

using Speaker = PlatformTest;

TEST_F(Speaker, LowFrequenciesAreIgnored) {
  sound(18);
  EXPECT_EQ(SpeakerFrequency(), 0u);
  sound(440);
  EXPECT_EQ(SpeakerFrequency(), 440u);
  sound(10);  // keeps the tone that sounds
  EXPECT_EQ(SpeakerFrequency(), 440u);
  nosound();
  EXPECT_EQ(SpeakerFrequency(), 0u);
}

}  // namespace
}  // namespace zu::test
