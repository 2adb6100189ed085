// The DOS compiler's random generator and the speaker.
#include "platform/clock.h"
#include "platform/speaker.h"
#include "zu_test.h"

namespace zu::test {
namespace {

TEST(Random, FollowsTheClassicGenerator) {
  // Without srand the generator starts from seed 1, as the old library did.
  EXPECT_EQ(rand(), 346);
  EXPECT_EQ(rand(), 130);
  EXPECT_EQ(rand(), 10982);
  srand(7);
  std::vector<int> run = {rand(), rand(), rand()};
  EXPECT_EQ(run, (std::vector<int>{2424, 31604, 10557}));
  srand(7);
  EXPECT_EQ((std::vector<int>{rand(), rand(), rand()}), run);  // a seeded run repeats
  for (int i = 0; i < 10000; ++i) {
    int r = rand();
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
