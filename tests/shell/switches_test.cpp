// The switches at the end of the command line: read from the last argument backwards, in
// upper case only, setting the camera roles.
#include <filesystem>
#include <string>
#include <vector>

#include "camera_sources.h"
#include "platform/cp866.h"
#include "services/layout.h"
#include "shell/switches.h"
#include "shell_helpers.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "zu_test.h"

namespace zu {
namespace {

int Read(std::vector<std::string> args) {
  test::Arguments arguments(std::move(args));
  return ReadSwitches(arguments.argc(), arguments.argv());
}

struct SwitchCase {
  std::string name;
  std::vector<std::string> args;
  int cameraMode, netWholeSession, cameraLive, rgbGrabber, remaining;
};
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

// No capture source: ZU_CAMERA set but empty, whatever devices the machine has.
class NoCameraTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    test::UseGreyCamera("");
  }
};

class SwitchTest : public NoCameraTest, public testing::WithParamInterface<SwitchCase> {};

// None of these asks anything or shows a message: the test queues no input, so a dialog
// would fail it.
TEST_P(SwitchTest, SetsTheRoles) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(Read(c.args), c.remaining);
  EXPECT_EQ(CameraMode, c.cameraMode);
  EXPECT_EQ(NetWholeSession, c.netWholeSession);
  EXPECT_EQ(CameraLive, c.cameraLive);
  EXPECT_EQ(RgbGrabber, c.rgbGrabber);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SwitchTest,
    testing::Values(
        SwitchCase{"NoArguments", {}, 1, 1, 1, 0, 1},
        SwitchCase{"Client", {"/NC"}, 1, 1, 1, 0, 1},
        SwitchCase{"ClientOneFrame", {"/NCC"}, 1, 1, 0, 0, 1},
        SwitchCase{"NoNetworkRole", {"/NN"}, 0, 1, 1, 0, 1},
        SwitchCase{"NoNetworkRoleOneFrame", {"/NNC"}, 0, 1, 0, 0, 1},
        SwitchCase{"OtherFourthLetter", {"/NCX"}, 1, 1, 1, 0, 1},
        // Lower case is not a known switch: consumed without effect, and nothing is asked.
        SwitchCase{"LowerCase", {"/nn"}, 1, 1, 1, 0, 1},
        SwitchCase{"UnknownSwitch", {"/XY"}, 1, 1, 1, 0, 1},
        SwitchCase{"ShortGrabberName", {"/RG"}, 1, 1, 1, 0, 1},
        // Only the last argument counts for the N-switches; the other is left for the frame.
        SwitchCase{"OnlyTheLastNetworkSwitch", {"/NS", "/NN"}, 0, 1, 1, 0, 2},
        SwitchCase{"GrabberAfterNetwork", {"/NCC", "/RGB"}, 1, 1, 0, 1, 1},
        SwitchCase{"GrabberForThisMenuOnly", {"/NN", "/RGBC"}, 0, 0, 1, 1, 1},
        // Out of place the grabber switch is not seen and stays as an argument.
        SwitchCase{"GrabberBeforeNetwork", {"/RGB", "/NC"}, 1, 1, 1, 0, 2},
        SwitchCase{"FrameBeforeSwitches", {"123", "/NNC", "/RGB"}, 0, 1, 0, 1, 2},
        SwitchCase{"FrameAlone", {"123"}, 1, 1, 1, 0, 2}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

// An image named by its path from the root is left for the frame, wherever it stands.
TEST_F(SwitchTest, PathOfAFileIsNotASwitch) {
  test::WriteFile("picture.tif", "");
  std::string path = (std::filesystem::current_path() / "picture.tif").string();
  EXPECT_EQ(Read({path}), 2);
  EXPECT_EQ(CameraMode, kNetCameraClient);
  EXPECT_EQ(Read({path, "/NNC"}), 2);
  EXPECT_EQ(CameraMode, kNoNetCamera);
  EXPECT_EQ(CameraLive, 0);
}

using ServerSwitchTest = NoCameraTest;

TEST_F(ServerSwitchTest, WithoutACameraSaysSoAndStaysServer) {
  test::LeaveTheNextDialogOnScreen(1);
  test::QueueKey("Enter");
  EXPECT_EQ(Read({"/NSC"}), 1);
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(test::MessageShown("Камера не найдена"), "Камера не найдена");
  EXPECT_EQ(CameraMode, kNetCameraServer);
  EXPECT_EQ(CameraLive, 0);
}

// With a capture source and no network switch the station asks once whether it is the camera
// server; Esc counts as "Нет". The probe only looks: the source is not started.
class CameraQuestionTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    test::UseGreyCamera("videotestsrc");
  }
};

TEST_F(CameraQuestionTest, AskedOnceAndAnsweredYes) {
  test::LeaveTheNextDialogOnScreen(1);
  test::QueueKey("Enter");
  Read({});
  EXPECT_EQ(CameraMode, kNetCameraServer);
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(test::TextAt(215, 251, 21, TextColor), "Сетевая камера здесь?");
}

TEST_F(CameraQuestionTest, NoAndEscMeanNoNetworkRole) {
  test::QueueKeys({"Right", "Enter"});
  Read({});
  EXPECT_EQ(CameraMode, kNoNetCamera);
  EXPECT_FALSE(test::InputPending());

  test::QueueKey("Esc");
  Read({"/RGBC"});
  EXPECT_EQ(CameraMode, kNoNetCamera);
  EXPECT_EQ(NetWholeSession, 0);
  EXPECT_EQ(RgbGrabber, 1);
}

// The RGB grabber counts as a capture source without looking for it: the question is asked.
TEST_F(ServerSwitchTest, TheRgbGrabberCountsAsASource) {
  test::QueueKey("Enter");
  Read({"/RGB"});
  EXPECT_EQ(CameraMode, kNetCameraServer);
  EXPECT_EQ(CaptureRoutine, GrabRgbFrame);
}

}  // namespace
}  // namespace zu
