// The frame grabbers over real GStreamer pipelines: full-range grey, the centre square of the
// source, the RGB grabber's lines, and sources that fail. Each test runs in its own process,
// so each starts its pipelines afresh.
#include "platform/grabber.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "camera_sources.h"
#include "services/imageframe.h"
#include "zu_test.h"

namespace zu {
namespace {

class GrabberTest : public test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    test::UseNoCameras();
  }
};

TEST_F(GrabberTest, NoSourceMeansNoDriver) {
  EXPECT_EQ(GreyGrabberEntry(), nullptr);
  EXPECT_FALSE(RgbGrabberPresent());
  EXPECT_FALSE(RgbGrabberStart());
  EXPECT_EQ(TakeGrabberFault().fault, GrabberFault::None);
  test::UseGreyCamera(test::SolidSource(0));
  EXPECT_NE(GreyGrabberEntry(), nullptr);
  EXPECT_FALSE(RgbGrabberPresent());
}

struct LevelCase {
  std::string name, source;
  int level;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class GreyLevelTest : public GrabberTest, public testing::WithParamInterface<LevelCase> {};

// Grey is the full range whatever the source delivers: RGB, YUV in the video range, or grey.
TEST_P(GreyLevelTest, FullRange) {
  std::string source = GetParam().source;
  if (source == "grey file")
    source = test::WriteRawVideo("grey.raw", {64, 48, 1, false}, [](int, int, int, int) { return 200; });
  test::UseGreyCamera(source);
  test::FillFrame(77);
  ASSERT_EQ(GreyGrabberEntry()(ImageFrame), 0) << TakeGrabberFault().reason;
  EXPECT_EQ(test::UniformFrameLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, GreyLevelTest,
    testing::Values(LevelCase{"White", test::SolidSource(0xffffff), 255},
                    LevelCase{"Black", test::SolidSource(0), 0},
                    LevelCase{"Grey200", test::SolidSource(0xc8c8c8), 200},
                    LevelCase{"YuvWhite", test::SolidSource(0xffffff) + " ! video/x-raw,format=I420", 255},
                    LevelCase{"YuvBlack", test::SolidSource(0) + " ! video/x-raw,format=YUY2", 0},
                    LevelCase{"YuvGrey200", test::SolidSource(0xc8c8c8) + " ! video/x-raw,format=YUY2", 200},
                    LevelCase{"GreySource", "grey file", 200}),
    [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

// A 4:3 picture: bars 80 wide at both sides that must be cut away, and four quadrants in the
// square between them.
uint8_t QuadrantPicture(int, int x, int y, int) {
  if (x < 80 || x >= 560) return 30;
  const bool right = x >= 320, bottom = y >= 240;
  return bottom ? (right ? 10 : 90) : (right ? 170 : 250);
}

TEST_F(GrabberTest, TheCentreSquareUprightAndUnstretched) {
  test::UseGreyCamera(test::WriteRawVideo("wide.raw", {640, 480, 1, false}, QuadrantPicture));
  ASSERT_EQ(GreyGrabberEntry()(ImageFrame), 0) << TakeGrabberFault().reason;
  auto at = [](int x, int y) { return static_cast<int>(ImageFrame[512 * y + x]); };
  for (int edge : {0, 100, 250}) {
    EXPECT_EQ(at(edge, edge), 250) << edge;
    EXPECT_EQ(at(511 - edge, edge), 170) << edge;
    EXPECT_EQ(at(edge, 511 - edge), 90) << edge;
    EXPECT_EQ(at(511 - edge, 511 - edge), 10) << edge;
  }
}

// The stream goes on from one capture to the next: the pipeline is started once and kept.
// Unpaced, so that a busy machine cannot make the grabber skip a picture.
TEST_F(GrabberTest, SuccessiveCapturesTakeSuccessivePictures) {
  PaceGrabberSources(false);
  test::UseGreyCamera(
      test::WriteRawVideo("steps.raw", {32, 32, 3, false}, [](int f, int, int, int) { return 50 * (f + 1); }));
  for (int level : {50, 100, 150}) {
    ASSERT_EQ(GreyGrabberEntry()(ImageFrame), 0);
    EXPECT_EQ(test::UniformFrameLevel(), level);
  }
}

struct FaultCase {
  std::string name, source;
  int picturesFirst;
  GrabberFault fault;
  std::string reasonSays;
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class GrabberFaultTest : public GrabberTest, public testing::WithParamInterface<FaultCase> {};

// A failing source is told once, with its reason; the frame keeps the last good picture, and
// later captures fail at once without telling it again.
TEST_P(GrabberFaultTest, ToldOnceAndTheFrameKept) {
  const FaultCase& c = GetParam();
  PaceGrabberSources(false);  // the pictures before the fault are counted: none may be skipped
  test::UseGreyCamera(c.source);
  GrabberEntry capture = GreyGrabberEntry();
  ASSERT_NE(capture, nullptr);
  test::FillFrame(77);
  for (int i = 0; i < c.picturesFirst; ++i) {
    ASSERT_EQ(capture(ImageFrame), 0) << TakeGrabberFault().reason;
    std::memset(ImageFrame, 33, kFrameBytes);
  }
  const int kept = c.picturesFirst == 0 ? 77 : 33;
  EXPECT_EQ(capture(ImageFrame), -1);
  const GrabberFaultReport report = TakeGrabberFault();
  EXPECT_EQ(report.fault, c.fault);
  EXPECT_NE(report.reason.find(c.reasonSays), std::string::npos) << report.reason;
  EXPECT_EQ(test::UniformFrameLevel(), kept);
  EXPECT_EQ(capture(ImageFrame), -1);
  EXPECT_EQ(TakeGrabberFault().fault, GrabberFault::None);
  EXPECT_EQ(test::UniformFrameLevel(), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, GrabberFaultTest,
    testing::Values(
        FaultCase{"DoesNotParse", "videotestsrc ! no_such_element", 0, GrabberFault::BadDescription,
                  "no_such_element"},
        FaultCase{"MissingFile", "filesrc location=gone.raw ! rawvideoparse format=gray8", 0,
                  GrabberFault::Failed, "gone.raw"},
        FaultCase{"EndsAfterTwoPictures", test::SolidSource(0xffffff) + " num-buffers=2", 2,
                  GrabberFault::Ended, "ended"},
        // A live source with a picture every thousand seconds: silent after the first.
        FaultCase{"FallsSilent", "videotestsrc is-live=true ! video/x-raw,framerate=1/1000", 1,
                  GrabberFault::NoPicture, "no picture in 3 seconds"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// 60 pictures, two seconds at 30 a second; picture f at level 4 f.
std::string CountingVideo() {
  return test::WriteRawVideo("count.raw", {32, 32, 60, false},
                             [](int f, int, int, int) { return static_cast<uint8_t>(4 * f); });
}

// A program that takes a picture every 100 ms, three pictures' time: it sees the file go by in
// its own time, later pictures each time, and the last one at the end; the end is told once.
TEST_F(GrabberTest, AProgramSlowerThanTheFileSkipsPictures) {
  test::UseGreyCamera(CountingVideo());
  GrabberEntry capture = GreyGrabberEntry();
  std::vector<int> levels;
  for (int n = 0; n < 60 && capture(ImageFrame) == 0; ++n) {
    levels.push_back(test::UniformFrameLevel());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(TakeGrabberFault().fault, GrabberFault::Ended);
  ASSERT_FALSE(levels.empty());
  EXPECT_LE(levels.size(), 30u) << "the pictures were slowed down, not skipped";
  EXPECT_TRUE(std::adjacent_find(levels.begin(), levels.end(), std::greater_equal<>()) ==
              levels.end())
      << "each picture is a later one";
  EXPECT_EQ(levels.back(), 4 * 59);
  EXPECT_EQ(capture(ImageFrame), -1);
  EXPECT_EQ(TakeGrabberFault().fault, GrabberFault::None);
  EXPECT_EQ(test::UniformFrameLevel(), 4 * 59);
}

// A test source that is not live shows its pictures at its frame rate, ten a second here: the
// sixth is due half a second after the first.
TEST_F(GrabberTest, ATestSourceAtItsFrameRate) {
  test::UseGreyCamera(test::SolidSource(0xc8c8c8) + " ! video/x-raw,framerate=10/1");
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < 6; ++n) ASSERT_EQ(GreyGrabberEntry()(ImageFrame), 0) << n;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
  EXPECT_EQ(test::UniformFrameLevel(), 200);
}

// A picture every four seconds, longer than a source that has stopped may stay silent: paced,
// the wait for the next picture begins when it is due.
TEST_F(GrabberTest, ASlideShowIsNotTakenForASilentSource) {
  test::UseGreyCamera(test::SolidSource(0xc8c8c8) + " ! video/x-raw,framerate=1/4");
  for (int n = 0; n < 2; ++n)
    ASSERT_EQ(GreyGrabberEntry()(ImageFrame), 0) << n << " " << TakeGrabberFault().reason;
  EXPECT_EQ(test::UniformFrameLevel(), 200);
}

// Unpaced, a picture comes as soon as it is asked for: paced, three of a source with a picture
// every ten seconds would take twenty.
TEST_F(GrabberTest, UnpacedSourcesHandOverEachPictureAtOnce) {
  PaceGrabberSources(false);
  test::UseGreyCamera(test::SolidSource(0xc8c8c8) + " ! video/x-raw,framerate=1/10");
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < 3; ++n)
    ASSERT_EQ(GreyGrabberEntry()(ImageFrame), 0) << TakeGrabberFault().reason;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(test::UniformFrameLevel(), 200);
}

struct StillCase {
  std::string name, after;
  std::vector<std::pair<int, GrabberFault>> captures;  // each capture's result and fault told
};
void PrintTo(const StillCase& c, std::ostream* out) { *out << c.name; }

class StillPictureTest : public GrabberTest, public testing::WithParamInterface<StillCase> {};

// A still picture frozen into a stream is shown for as long as it is asked for; alone, it is
// one picture and then the end, told once, with the picture kept.
TEST_P(StillPictureTest, ShownAndKept) {
  test::WriteWithGStreamer("videotestsrc num-buffers=1 pattern=solid-color "
                           "foreground-color=0xffc8c8c8 ! video/x-raw,width=64,height=48 ! "
                           "pngenc ! filesink location=still.png");
  test::UseGreyCamera("filesrc location=still.png ! decodebin" + GetParam().after);
  test::FillFrame(77);
  int n = 0;
  for (const auto& [result, fault] : GetParam().captures) {
    EXPECT_EQ(GreyGrabberEntry()(ImageFrame), result) << n;
    EXPECT_EQ(TakeGrabberFault().fault, fault) << n;
    EXPECT_EQ(test::UniformFrameLevel(), 200) << n++;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StillPictureTest,
    testing::Values(
        StillCase{"Frozen", " ! imagefreeze", {{0, GrabberFault::None}, {0, GrabberFault::None},
                                               {0, GrabberFault::None}, {0, GrabberFault::None}}},
        StillCase{"Alone", "", {{0, GrabberFault::None}, {-1, GrabberFault::Ended},
                                {-1, GrabberFault::None}}}),
    [](const testing::TestParamInfo<StillCase>& info) { return info.param.name; });

// Blue, green and red of a 512 × 512 picture tell column and row.
uint8_t PositionPicture(int, int x, int y, int channel) {
  return static_cast<uint8_t>(channel == 0 ? x : channel == 1 ? y : (x >> 8) + 2 * (y >> 8));
}

std::vector<uint8_t> Line(int16_t x, int16_t y, int16_t width) {
  std::vector<uint8_t> buffer(kRgbLineBytes, 0xEE);
  const int16_t request[4] = {x, y, width, 1};
  std::memcpy(buffer.data(), request, sizeof request);
  RgbGrabberLine(buffer.data());
  return buffer;
}

TEST_F(GrabberTest, RgbLinesCountFromTheBottom) {
  test::UseRgbCamera(test::WriteRawVideo("colour.raw", {512, 512, 1, true}, PositionPicture));
  ASSERT_TRUE(RgbGrabberPresent());
  ASSERT_TRUE(RgbGrabberStart()) << TakeGrabberFault().reason;
  for (int line : {511, 300, 0}) {
    const int row = 511 - line;
    const std::vector<uint8_t> got = Line(0, static_cast<int16_t>(line), 512);
    for (int x : {0, 255, 256, 511}) {
      EXPECT_EQ(got[3 * x], PositionPicture(0, x, row, 0)) << line << " " << x;
      EXPECT_EQ(got[3 * x + 1], PositionPicture(0, x, row, 1)) << line << " " << x;
      EXPECT_EQ(got[3 * x + 2], PositionPicture(0, x, row, 2)) << line << " " << x;
    }
  }
  // A part of a line fills only its own pixels; a request outside the picture writes nothing.
  const std::vector<uint8_t> part = Line(10, 3, 2);
  EXPECT_EQ(part[0], 10);
  EXPECT_EQ(part[3], 11);
  EXPECT_EQ(part[4], PositionPicture(0, 11, 508, 1));
  EXPECT_EQ(part[8], 0xEE);
  for (const auto& outside : {Line(0, 512, 512), Line(500, 0, 20), Line(-1, 0, 4), Line(0, -1, 4)})
    EXPECT_EQ(std::count(outside.begin() + 8, outside.end(), 0xEE), kRgbLineBytes - 8);
  RgbGrabberEnd();
}

TEST_F(GrabberTest, RgbGrabberWithAFailingSource) {
  test::UseRgbCamera("videotestsrc ! no_such_element");
  ASSERT_TRUE(RgbGrabberPresent());
  EXPECT_FALSE(RgbGrabberStart());
  EXPECT_EQ(TakeGrabberFault().fault, GrabberFault::BadDescription);
  const std::vector<uint8_t> untouched = Line(0, 0, 512);
  EXPECT_EQ(std::count(untouched.begin() + 8, untouched.end(), 0xEE), kRgbLineBytes - 8);
  RgbGrabberEnd();
  EXPECT_FALSE(RgbGrabberStart());
  EXPECT_EQ(TakeGrabberFault().fault, GrabberFault::None);
}

}  // namespace
}  // namespace zu
