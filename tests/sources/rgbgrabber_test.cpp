// The RGB grabber as the camera's capture routine ("/RGB"): grey from blue, green and red, the
// picture upright, a key that stops a grab part-way, and a grabber that is not there.
#include <algorithm>
#include <string>

#include "camera_sources.h"
#include "message_on_screen.h"
#include "platform/farheap.h"
#include "platform/graphics.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "sources/camera.h"
#include "zu_test.h"

namespace zu {
namespace {

class RgbGrabberTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    test::UseNoCameras();
    RgbGrabber = 1;
  }
  static int RowLevel(int y) {
    const uint8_t* row = ImageFrame + 512 * y;
    return std::all_of(row, row + 512, [&](uint8_t v) { return v == row[0]; }) ? row[0] : -1;
  }
};

struct ColourCase {
  std::string name;
  uint32_t rgb;
  int grey;
};
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class RgbWeightsTest : public RgbGrabberTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(RgbWeightsTest, GreyIsTheRoundedLuminance) {
  test::UseRgbCamera(test::SolidSource(GetParam().rgb));
  ASSERT_EQ(ProbeCamera(), 1);
  ASSERT_EQ(CaptureRoutine, GrabRgbFrame);
  CameraLive = 0;
  CameraCommand();
  for (int y : {0, 255, 511}) EXPECT_EQ(RowLevel(y), GetParam().grey) << y;
}

INSTANTIATE_TEST_SUITE_P(Colours, RgbWeightsTest,
                         testing::Values(ColourCase{"White", 0xffffff, 255}, ColourCase{"Blue", 0x0000ff, 29},
                                         ColourCase{"Red", 0xff0000, 76}, ColourCase{"Green", 0x00ff00, 150},
                                         ColourCase{"Black", 0, 0}),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

// Red above blue in a 4:3 picture: red at the top of the frame. The dial in the info panel is
// gone afterwards.
TEST_F(RgbGrabberTest, ThePictureIsUpright) {
  test::UseRgbCamera(test::WriteRawVideo("upright.raw", {640, 480, 1, true}, [](int, int, int y, int c) {
    return static_cast<uint8_t>((y < 240 ? c == 2 : c == 0) ? 255 : 0);
  }));
  ProbeCamera();
  CameraLive = 0;
  setfillstyle(SOLID_FILL, FaceColor);
  bar(InfoPanelRect.left, InfoPanelRect.top, InfoPanelRect.right, InfoPanelRect.bottom);
  CameraCommand();
  EXPECT_EQ(RowLevel(0), 76);
  EXPECT_EQ(RowLevel(200), 76);
  EXPECT_EQ(RowLevel(300), 29);
  EXPECT_EQ(RowLevel(511), 29);
  EXPECT_EQ(test::CountColor(527, 101, 590, 164, FaceColor), 64 * 64);
  // The dial parked the panel under its square (527,101)-(590,164) below the screen, in the
  // same columns rounded out to even ones.
  EXPECT_EQ(test::CountColor(526, 480, 591, 543, FaceColor), 66 * 64);
  EXPECT_EQ(test::Pixel(525, 480), 0);
  EXPECT_EQ(test::Pixel(592, 480), 0);
  EXPECT_EQ(test::Pixel(526, 544), 0);
}

// The grab takes a line at each key test: a key that arrives during it leaves the new lines
// at the top and the older picture below, and then ends the live view.
TEST_F(RgbGrabberTest, AKeyStopsTheGrabPartWayAndEndsTheView) {
  test::UseRgbCamera(test::SolidSource(0xffffff));
  ProbeCamera();
  test::FillFrame(77);
  test::QueueWait(200);
  test::QueueKey("Esc");
  CameraCommand();
  int newRows = 0;
  while (newRows < 512 && RowLevel(newRows) == 255) ++newRows;
  EXPECT_GT(newRows, 100);
  EXPECT_LT(newRows, 300);
  for (int y = newRows; y < 512; ++y) ASSERT_EQ(RowLevel(y), 77) << y;
  EXPECT_FALSE(test::InputPending());
}

// Told once in the live view, which then goes on with the frame as it was until a key.
TEST_F(RgbGrabberTest, AMissingGrabberIsToldOnceAndNothingCaptured) {
  ASSERT_EQ(ProbeCamera(), 1);
  const CaptureFunction grab = CaptureRoutine;
  static CaptureFunction real;
  static int calls = 0;
  static bool told = false;
  real = grab;
  CaptureRoutine = [](uint8_t* frame) {
    ++calls;
    test::QueueKey(calls == 1 ? "Enter" : "Esc");
    const int16_t result = real(frame);
    if (calls == 1) told = test::MessageShown("RGB-грабер не найден");
    return result;
  };
  test::FillFrame(77);
  FailFarAllocation(2);  // after the level box's save: the message is left on the screen
  CameraCommand();
  EXPECT_TRUE(told);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(RowLevel(0), 77);
  EXPECT_EQ(RowLevel(511), 77);
}

}  // namespace
}  // namespace zu
