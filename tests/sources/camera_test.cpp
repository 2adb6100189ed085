// The camera command over real GStreamer sources: the level box, the live view's refresh in
// the plain and the zoom view, switching the view, one frame, the RGB grabber, and sources
// that are missing or fail.
#include "sources/camera.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "camera_sources.h"
#include "message_on_screen.h"
#include "platform/farheap.h"
#include "platform/grabber.h"
#include "platform/graphics.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "ui/progressdial.h"
#include "zu_test.h"

namespace zu {
namespace {

constexpr int kLevelX = 547, kLevelY = 53;  // the level's text in the box (547,52)-(570,61)
constexpr int kPictureX = 10, kPictureY = 10;  // a pixel of the picture outside the inset
constexpr int kInsetX = 240, kInsetY = 240;

std::string LevelShown() {
  std::string text = test::TextAt(kLevelX, kLevelY, 3, HighlightColor);
  while (!text.empty() && (text.back() == ' ' || text.back() == '?')) text.pop_back();
  return text;
}

// What the screen showed when a capture began: the drawing of the pass before.
struct Seen {
  std::string level;
  int picture, inset;
  int16_t viewMode;
};

// Watches the capture routine the probe chose: notes the screen before each call, and lets a
// test act before or after call n (counted from 1).
struct Watch {
  CaptureFunction real = nullptr;
  std::vector<Seen> seen;
  std::function<void(int)> before = [](int) {};
  std::function<void(int)> after = [](int) {};
};
Watch watch;

int16_t WatchedCapture(uint8_t* frame) {
  watch.seen.push_back({LevelShown(), test::Pixel(kPictureX, kPictureY),
                        test::Pixel(kInsetX, kInsetY), LiveViewMode});
  const int call = static_cast<int>(watch.seen.size());
  watch.before(call);
  const int16_t result = watch.real(frame);
  watch.after(call);
  return result;
}

class CameraTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    test::UseNoCameras();
    // The command's tests step through their streams picture by picture: the source waits for
    // them, so that a busy machine cannot make it skip one.
    PaceGrabberSources(false);
    watch = Watch{};
  }
  // Probes as start-up does and puts the watch between the command and the routine.
  void Probe() {
    ASSERT_EQ(ProbeCamera(), 1);
    watch.real = CaptureRoutine;
    CaptureRoutine = WatchedCapture;
  }
  static int Calls() { return static_cast<int>(watch.seen.size()); }
  static void EndAt(int call) {
    watch.before = [call](int n) {
      if (n == call) test::QueueKey("Esc");
    };
  }
};

// Frame f (from 0) of 64 × 64 pixels all at level 10 · (f + 1).
std::string Steps(int frames) {
  return test::WriteRawVideo("steps.raw", {64, 64, frames, false},
                             [](int f, int, int, int) { return static_cast<uint8_t>(10 * (f + 1)); });
}

struct LevelCase {
  std::string name;
  uint32_t rgb;
  std::string shown;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class LevelBoxTest : public CameraTest, public testing::WithParamInterface<LevelCase> {};

// Left on the screen (its save fails) so that it can be read after the one frame.
TEST_P(LevelBoxTest, ShowsTheMiddleOfTheCommonestBand) {
  test::UseGreyCamera(test::SolidSource(GetParam().rgb));
  Probe();
  CameraLive = 0;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(InfoPanelRect.left, InfoPanelRect.top, InfoPanelRect.right, InfoPanelRect.bottom);
  FailFarAllocation(1);
  CameraCommand();
  EXPECT_EQ(LevelShown(), GetParam().shown);
  const int box = test::CountColor(547, 52, 570, 61, 0) + test::CountColor(547, 52, 570, 61, HighlightColor);
  EXPECT_EQ(box, 24 * 10);
  for (auto [x, y] : {std::pair{546, 56}, {571, 56}, {558, 51}, {558, 62}})
    EXPECT_EQ(test::Pixel(x, y), FaceColor) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sources, LevelBoxTest,
                         testing::Values(LevelCase{"White", 0xffffff, "254"}, LevelCase{"Black", 0, "1"},
                                         LevelCase{"Grey200", 0xc8c8c8, "199"}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST_F(CameraTest, PlainViewShowsEveryFrameAndTheLastStays) {
  test::UseGreyCamera(Steps(20));
  Probe();
  setfillstyle(SOLID_FILL, FaceColor);
  bar(InfoPanelRect.left, InfoPanelRect.top, InfoPanelRect.right, InfoPanelRect.bottom);
  EndAt(12);
  CameraCommand();
  ASSERT_EQ(Calls(), 12);
  for (int shown = 1; shown < 12; ++shown) {
    const Seen& s = watch.seen[shown];
    EXPECT_EQ(s.level, std::to_string(10 * shown - 1)) << shown;
    EXPECT_EQ(s.picture, GreyLut[10 * shown]) << shown;
    EXPECT_EQ(s.inset, GreyLut[10 * shown]) << shown;
  }
  EXPECT_EQ(test::UniformFrameLevel(), 120);
  EXPECT_EQ(test::CountColor(547, 52, 570, 61, FaceColor), 240) << "the level box is put back";
  EXPECT_FALSE(test::InputPending());
}

TEST_F(CameraTest, ZoomViewShowsThePictureEveryEighthFrameAndTheInsetEveryFrame) {
  test::UseGreyCamera(Steps(20));
  Probe();
  LiveViewMode = kZoomView;
  EndAt(20);
  CameraCommand();
  ASSERT_EQ(Calls(), 20);
  for (int shown = 1; shown < 20; ++shown) {
    const Seen& s = watch.seen[shown];
    const int refreshed = shown / 8 * 8;
    EXPECT_EQ(s.inset, GreyLut[10 * shown]) << shown;
    EXPECT_EQ(s.picture, refreshed == 0 ? 0 : GreyLut[10 * refreshed]) << shown;
    EXPECT_EQ(s.level, refreshed == 0 ? "" : std::to_string(10 * refreshed - 1)) << shown;
  }
  EXPECT_EQ(LiveViewMode, 7);
}

// The whole frame's window: frame (125,125)-(381,381) into screen (120,119)-(359,359). The
// frame's ring at row and column 125 shows in the inset's first row and column.
TEST_F(CameraTest, ZoomInsetPlace) {
  test::UseGreyCamera(test::WriteRawVideo("ring.raw", {512, 512, 1, false}, [](int, int x, int y, int) {
    if (x < 125 || y < 125 || x > 381 || y > 381) return 0;
    return x == 125 || y == 125 ? 100 : 200;
  }));
  Probe();
  LiveViewMode = kZoomView;
  CameraLive = 0;
  CameraCommand();
  EXPECT_EQ(test::Pixel(120, 119), GreyLut[100]);
  EXPECT_EQ(test::CountColor(120, 119, 359, 119, GreyLut[100]), 240);
  EXPECT_EQ(test::CountColor(120, 119, 120, 359, GreyLut[100]), 241);
  EXPECT_EQ(test::CountColor(121, 120, 359, 359, GreyLut[200]), 239 * 240);
  // Around the inset the screen is as it was: one frame in the zoom view draws no picture.
  EXPECT_EQ(test::CountColor(0, 0, 479, 479, 0), 480 * 480 - 240 * 241);
}

// Tab and a click of both buttons switch the view from the next frame on; a click of one
// button does nothing. The view chosen last is where the next command starts.
TEST_F(CameraTest, TabAndBothButtonsSwitchTheViewForGood) {
  test::UseGreyCamera(Steps(20));
  Probe();
  watch.before = [](int n) {
    if (n == 3) test::QueueKey("Tab");
    if (n == 6) test::QueueClick("both");
    if (n == 8) test::QueueClick("left");
    if (n == 10) test::QueueKey("Tab");
    if (n == 12) test::QueueKey("Esc");
  };
  CameraCommand();
  ASSERT_EQ(Calls(), 12);
  const std::vector<int16_t> expected = {0, 0, 0, 7, 7, 7, 0, 0, 0, 0, 7, 7};
  for (int n = 0; n < 12; ++n) EXPECT_EQ(watch.seen[n].viewMode, expected[n]) << n + 1;
  EXPECT_EQ(LiveViewMode, 7);

  watch.seen.clear();
  EndAt(1);
  CameraCommand();
  ASSERT_EQ(Calls(), 1);
  EXPECT_EQ(watch.seen[0].viewMode, 7);
}

// One frame per command; a key already waiting means none, and the key is used up.
TEST_F(CameraTest, OneFrameWithoutTheLiveView) {
  test::UseGreyCamera(Steps(3));
  Probe();
  CameraLive = 0;
  test::FillFrame(77);
  CameraCommand();
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(test::UniformFrameLevel(), 10);

  test::QueueKey("Esc");
  CameraCommand();
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(test::UniformFrameLevel(), 10);
  EXPECT_FALSE(test::InputPending());

  test::QueueKey("Tab");
  CameraCommand();
  EXPECT_EQ(Calls(), 2);
  EXPECT_EQ(test::UniformFrameLevel(), 20);
  EXPECT_EQ(LiveViewMode, 7);
}

// The probe found no driver, or no probe ran and no network client set a routine.
TEST_F(CameraTest, WithoutADriverNothingIsCaptured) {
  for (bool probed : {true, false}) {
    SCOPED_TRACE(probed ? "probed" : "not probed");
    if (probed) {
      EXPECT_EQ(ProbeCamera(), 0);
    } else {
      CaptureRoutine = nullptr;
    }
    test::FillFrame(77);
    FailFarAllocation(1);  // the message is left on the screen
    test::QueueKey("Enter");
    EXPECT_EQ(CameraCommand(), 0);
    EXPECT_TRUE(test::MessageShown("Драйвер не установлен"));
    EXPECT_EQ(test::UniformFrameLevel(), 77);
    EXPECT_FALSE(test::InputPending());
  }
}

// The description is read when the first frame is wanted; the reason goes to standard error.
TEST_F(CameraTest, ADescriptionThatDoesNotParseIsToldAndNothingIsLost) {
  test::UseGreyCamera("videotestsrc ! no_such_element");
  Probe();
  CameraLive = 0;
  test::FillFrame(77);
  FailFarAllocation(2);  // the level box's save is the first; the message's is left on screen
  bool told = false;
  watch.before = [](int) { test::QueueKey("Enter"); };
  watch.after = [&](int) { told = test::MessageShown("Ошибка в описании камеры"); };
  testing::internal::CaptureStderr();
  CameraCommand();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(told);
  EXPECT_NE(console.find("no_such_element"), std::string::npos) << console;
  EXPECT_EQ(test::UniformFrameLevel(), 77);
}

// A source that ends while the live view runs is told once (the next picture covers the
// message); the view goes on with the last good frame until a key. A second message would use
// up the Esc, and the test would run out of input.
TEST_F(CameraTest, ASourceThatEndsIsToldOnceAndTheLastFrameStays) {
  test::UseGreyCamera(Steps(3));
  Probe();
  FailFarAllocation(2);
  std::vector<bool> told;
  watch.before = [](int n) {
    if (n == 4) test::QueueKey("Enter");
  };
  watch.after = [&](int n) {
    told.push_back(test::MessageShown("Камера: поток окончен"));
    if (n == 6) test::QueueKey("Esc");
  };
  testing::internal::CaptureStderr();
  CameraCommand();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(test::UniformFrameLevel(), 30);
  EXPECT_EQ(test::Pixel(kPictureX, kPictureY), GreyLut[30]);
}

// A six-second video file in the live view plays for about six seconds, each picture shown
// once and most of them shown; the live view ends at the file's end (the driver itself is watched, so the end is
// not told in a message box here).
TEST_F(CameraTest, AVideoFilePlaysInItsOwnTime) {
  constexpr int kFilePictures = 180, kMostCalls = 1000;
  test::WriteWithGStreamer("videotestsrc num-buffers=180 pattern=ball ! "
                           "video/x-raw,width=64,height=64,framerate=30/1 ! jpegenc ! "
                           "matroskamux ! filesink location=six.mkv");
  PaceGrabberSources(true);
  test::UseGreyCamera("filesrc location=six.mkv ! decodebin");
  Probe();
  watch.real = GreyGrabberEntry();
  GrabberFault fault = GrabberFault::None;
  watch.after = [&](int n) {
    fault = TakeGrabberFault().fault;
    if (fault != GrabberFault::None || n == kMostCalls) test::QueueKey("Esc");
  };
  const auto start = std::chrono::steady_clock::now();
  CameraCommand();
  const auto lasted = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(fault, GrabberFault::Ended);
  EXPECT_GE(lasted, std::chrono::seconds(5));
  EXPECT_LE(Calls(), kFilePictures + 1) << "a picture once, then the end";
  EXPECT_GE(Calls(), kFilePictures / 3) << "the pictures come at the file's own rate";
}

}  // namespace
}  // namespace zu
