// The frame at start-up: allocated, a System V shared-memory segment named by its number, or an
// image file; anything else is refused before the program runs on a frame it cannot locate.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/farheap.h"
#include "platform/headless/headless_backend.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"
#include "shell/frameargument.h"
#include "shell_helpers.h"
#include "sources/tiffmessages.h"
#include "sources/tiffwriter.h"
#include "zu_test.h"

namespace zu {
namespace {

class FrameArgumentTest : public test::ScreenTest {
 protected:
  void TearDown() override {
    for (int id : segments) shmctl(id, IPC_RMID, nullptr);
    ScreenTest::TearDown();
  }
  int Segment(size_t bytes) {
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id >= 0) segments.push_back(id);
    return id;
  }
  bool Provide(std::vector<std::string> args) {
    test::KeepFixtureFrame();
    test::Arguments arguments(std::move(args));
    error.clear();
    return ProvideImageFrame(arguments.argc(), arguments.argv(), error);
  }
  std::vector<int> segments;
  std::string error;
};

TEST_F(FrameArgumentTest, WithoutArgumentTheFrameIsAllocated) {
  uint8_t* before = ImageFrame;
  EXPECT_TRUE(Provide({}));
  EXPECT_NE(ImageFrame, before);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ImageFrame) % 1024, 0u);
  EXPECT_EQ(RedisplayPending, 0);
}

// The segment is the frame itself, as another program left it: not cleared, and what the
// program does to the frame is seen by the other side.
TEST_F(FrameArgumentTest, SharedSegmentBecomesTheFrame) {
  int id = Segment(kFrameBytes);
  ASSERT_GE(id, 0);
  auto* other = static_cast<uint8_t*>(shmat(id, nullptr, 0));
  ASSERT_NE(other, reinterpret_cast<uint8_t*>(-1));
  for (uint32_t i = 0; i < kFrameBytes; ++i) other[i] = static_cast<uint8_t>(i * 7);

  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(id));
  for (const std::string& name : {std::to_string(id), std::string(hex)}) {
    RedisplayPending = 0;
    ASSERT_TRUE(Provide({name})) << name << ": " << error;
    EXPECT_EQ(RedisplayPending, 8);
    EXPECT_EQ(ImageFrame[511 * 512 + 511], static_cast<uint8_t>((kFrameBytes - 1) * 7)) << name;
    ImageFrame[1000] = 42;
    EXPECT_EQ(other[1000], 42) << name;
  }
  shmdt(other);
}

struct Refusal {
  std::string name;
  std::vector<std::string> args;  // "@small" and "@gone" stand for segment numbers
  std::string says;
};
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class RefusalTest : public FrameArgumentTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, SaysWhyAndLocatesNoFrame) {
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) {
    if (a == "@small") a = std::to_string(Segment(4096));
    if (a == "@gone") {
      int id = Segment(kFrameBytes);
      shmctl(id, IPC_RMID, nullptr);
      a = std::to_string(id);
    }
  }
  EXPECT_FALSE(Provide(args));
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusalTest,
    testing::Values(
        Refusal{"SegmentTooSmall", {"@small"}, "holds 4096 bytes; the frame needs 262144"},
        Refusal{"SegmentGone", {"@gone"}, "cannot be used"},
        Refusal{"NegativeNumber", {"-5"}, "does not exist"},
        Refusal{"NumberTooLarge", {"99999999999999999999"}, "does not exist"},
        Refusal{"SwitchOutOfPlace", {"/RGB"}, "not a switch in its place"},
        Refusal{"MissingFile", {"missing.tif"}, "neither a shared-memory segment number nor a readable image file"},
        Refusal{"NotQuiteANumber", {"12abc"}, "neither"},
        Refusal{"Directory", {"."}, "not a regular file"},
        Refusal{"TwoArguments", {"1", "2"}, "only one frame or image"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(FrameArgumentTest, NoMemoryForTheFrameIsSaidInTheMessageBox) {
  SetFarHeapBudget(100000);
  headless::SetIdleMs(1000);
  EXPECT_THROW(Provide({}), test::InputExhausted);
  EXPECT_EQ(test::MessageShown("Not free memory"), "Not free memory");

  test::QueueKey("Enter");
  EXPECT_FALSE(Provide({}));
  EXPECT_TRUE(error.empty()) << error;
}

// An image file is read into a new frame with the load command's reader, and its rectangle
// becomes the working window.
TEST_F(FrameArgumentTest, ImageFileIsReadIntoTheFrame) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) ImageFrame[512 * y + x] = static_cast<uint8_t>(x * 4 + y);
  WorkWindow = Rect{0, 0, 63, 31};
  ASSERT_EQ(WriteTiff("small.tif"), 0);
  WorkWindow = Rect{0, 0, 511, 511};
  RedisplayPending = 0;

  EXPECT_TRUE(Provide({"small.tif"})) << error;
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(WorkWindow.right, 63);
  EXPECT_EQ(WorkWindow.bottom, 31);
  EXPECT_EQ(ImageFrame[512 * 31 + 63], static_cast<uint8_t>(63 * 4 + 31));
  EXPECT_EQ(RedisplayPending, 8);
}

// A path from the root begins with "/" like a switch: a file there is still an image to load.
TEST_F(FrameArgumentTest, AbsolutePathOfAnImageIsNotTakenForASwitch) {
  WorkWindow = Rect{0, 0, 15, 7};
  ASSERT_EQ(WriteTiff("tiny.tif"), 0);
  WorkWindow = Rect{0, 0, 511, 511};
  std::string path = (std::filesystem::current_path() / "tiny.tif").string();
  EXPECT_TRUE(Provide({path})) << error;
  EXPECT_EQ(WorkWindow.right, 15);
  EXPECT_EQ(WorkWindow.bottom, 7);
}

// When the reader refuses the file, its message is shown and the program goes on.
TEST_F(FrameArgumentTest, RefusedImageFileIsReportedAndTheFrameKept) {
  test::WriteFile("picture.tif", "not a picture at all");
  test::QueueKey("Enter");  // the reader's message
  EXPECT_TRUE(Provide({"picture.tif"})) << error;
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(RedisplayPending, 8);
}

bool RefusingConverter(const std::string&, GreyPicture&, std::string& why) {
  why = "not a photo either";
  return false;
}

// A run that requires its image stops the start with the reason instead, and shows nothing:
// the reader's own message, or the converter's reason when it had one.
TEST_F(FrameArgumentTest, RequiredImageThatCannotBeLoadedStopsTheStartWithTheReason) {
  test::WriteFile("picture.tif", "not a picture at all");
  RequireImageArgument();
  EXPECT_FALSE(Provide({"picture.tif"}));
  EXPECT_EQ(error, "zu: picture.tif cannot be loaded: Uncompatible format");
  SetImageConverter(RefusingConverter);
  EXPECT_FALSE(Provide({"picture.tif"}));
  EXPECT_EQ(error, "zu: picture.tif cannot be loaded: not a photo either");
  EXPECT_FALSE(test::InputPending());
}

// The load command's messages, one per failure of the reader; a successful read says nothing.
TEST_F(FrameArgumentTest, TiffReadFailuresHaveOneMessageEach) {
  const std::pair<int16_t, const char*> messages[] = {
      {-1, "Error name"}, {-2, "Read error"}, {-3, "No free memory"}, {-4, "Uncompatible format"}};
  for (auto [result, text] : messages) {
    test::LeaveTheNextDialogOnScreen(1);
    test::QueueKey("Enter");
    ReportTiffReadError(result);
    EXPECT_FALSE(test::InputPending()) << result;
    EXPECT_EQ(test::MessageShown(text), text) << result;
  }
  ReportTiffReadError(512);  // no message: nothing waits for input
  ReportTiffReadError(0);
}

}  // namespace
}  // namespace zu
