// The load and save commands: the file chosen, every failed read, names, overwrites, full disks.
#include "sources/loadsave.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "message_on_screen.h"
#include "platform/farheap.h"
#include "services/binaryplane.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/workwindow.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace zu {
namespace {

namespace fs = std::filesystem;

class LoadSaveTest : public test::ScreenTest {};

// The field of "Имя файла:" in InputRect, and the two answers of the question in ChoiceRect.
constexpr int kFieldX = 160 + 11 * 8, kFieldY = 254;
constexpr Rect kWriteAnswer{186, 267, 298, 288}, kCancelAnswer{300, 267, 413, 288};

// Text read back from a fixed number of character cells ends in blanks; a string of blanks alone
// becomes empty.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Counts the pixels of colour 15 in a rectangle. The selected answer has some and the other has
// none, which is how the tests tell where the selection stands.
int Lit(const Rect& r) { return test::CountColor(r.left, r.top, r.right, r.bottom, 15); }

// BitsPerSample as our writer stores it, low byte first. The directory entries are 12 bytes each
// from offset 10 on, this one is the fourth, at 46, and its value lies 8 bytes in, at 54. It holds
// only for files with that fixed header.
uint16_t Bits(const std::string& file) {
  return static_cast<uint16_t>(static_cast<uint8_t>(file[54]) | static_cast<uint8_t>(file[55]) << 8);
}

// Runs a command with too few keys queued, so that it stops at a prompt or message. The exception
// leaves the screen as it was at that moment, ready to be checked.
void RunUntilInputEnds(void (*command)()) { EXPECT_THROW(command(), test::InputExhausted); }
// Drops the result of LoadCommand, so that the function fits the pointer type RunUntilInputEnds
// takes.
void Load() { LoadCommand(); }

TEST_F(LoadSaveTest, LoadReadsTheChosenFileIntoTheFrame) {
  test::WriteFile("pic.tif", test::GreyTiff(30, 20).Finish());
  test::FillFrame(5);
  test::QueueKey("Enter");
  EXPECT_EQ(LoadCommand(), 1);
  EXPECT_EQ(HelpContext, 30);
  // The last pixel of the 30 x 20 picture, so the whole of it must have arrived.
  EXPECT_EQ(ImageFrame[19 * 512 + 29], test::TestGrey(29, 19));
  // The window's edges are inclusive, hence one less than the width and the height.
  EXPECT_EQ(WorkWindow.right, 29);
  EXPECT_EQ(WorkWindow.bottom, 19);
}

TEST_F(LoadSaveTest, LoadLeftWithoutAChoiceReturnsMinusFive) {
  test::WriteFile("pic.tif", test::GreyTiff(30, 20).Finish());
  test::QueueKey("Esc");
  EXPECT_EQ(LoadCommand(), -5);
}

TEST_F(LoadSaveTest, EveryFailedReadHasItsMessage) {
  // With the pixels at the end of the file, cutting 100 bytes takes only pixels and leaves the
  // directory whole. The read then fails as a short transfer and not as a foreign format.
  const std::string good = test::GreyTiffPixelsLast(64, 64);
  struct Case {
    std::string file;
    unsigned failAllocation;  // the entry list is the first block, the binary plane the second
    const char* message;
  };
  for (const Case& c : {Case{good.substr(0, good.size() - 100), 0, "Read error"},
                        Case{test::BitTiff(8, 8, std::string(8, '\0')), 2, "No free memory"},
                        Case{"MM" + good.substr(2), 0, "Uncompatible format"}}) {
    test::WriteFile("pic.tif", c.file);
    // The number says which of the coming allocations fails, and 0 lets them all succeed.
    FailFarAllocation(c.failAllocation);
    test::QueueKey("Enter");
    RunUntilInputEnds(Load);
    EXPECT_TRUE(test::MessageShown(c.message)) << c.message;
    // Set again because the second run of the command opens the selector anew and allocates from
    // the first block on.
    FailFarAllocation(c.failAllocation);
    // This time Space dismisses the message, so the command can return its 0 for a failed load.
    test::QueueKeys({"Enter", "Space"});
    EXPECT_EQ(LoadCommand(), 0) << c.message;
    FailFarAllocation(0);
  }
}

TEST_F(LoadSaveTest, NoMemoryForTheSelectorIsReported) {
  // The first block is the selector's entry list, so no file is ever offered. This message begins
  // with "Not", while the one for a binary plane that cannot be allocated begins with "No".
  FailFarAllocation(1);
  RunUntilInputEnds(Load);
  EXPECT_TRUE(test::MessageShown("Not free memory"));
}

TEST_F(LoadSaveTest, SaveOffersTheNameAcceptedLastTime) {
  test::FillFrame(33);
  EXPECT_STREQ(SaveFileName, "noname");
  test::QueueKey("Enter");
  SaveCommand();
  // 86 bytes of header and one byte a pixel, 262230 in all.
  EXPECT_EQ(test::ReadFile("noname.tif").size(), 86u + 512u * 512u);
  EXPECT_STREQ(SaveFileName, "noname.tif");

  // No key is queued, so the command stops at its name prompt and the field still shows the name
  // on offer.
  RunUntilInputEnds(SaveCommand);
  EXPECT_EQ(Trimmed(test::TextAt(kFieldX, kFieldY, 12, 0)), "noname.tif");
  EXPECT_EQ(HelpContext, -1);
}

TEST_F(LoadSaveTest, EscKeepsTheFormerNameAndWritesNothing) {
  test::QueueText("other");
  test::QueueKey("Esc");
  SaveCommand();
  EXPECT_STREQ(SaveFileName, "noname");
  EXPECT_FALSE(fs::exists("noname.tif"));
  EXPECT_FALSE(fs::exists("other.tif"));
}

// ".tif" is added when the last component has no "." and the name still fits in 40 bytes.
TEST_F(LoadSaveTest, ExtensionGoesOnlyOnANameWithoutADot) {
  // The dot in the directory's name must not count: only the last component decides about the
  // extension.
  fs::create_directory("d.dir");
  // 35 characters, ".tif" and the terminator make exactly 40 bytes. With 36 characters they would
  // make 41, so that name stays as typed.
  const std::string long35(35, 'n'), long36(36, 'm');
  struct Case {
    std::string typed, written;
  };
  for (const Case& c : {Case{"scan", "scan.tif"}, Case{"scan.bmp", "scan.bmp"},
                        Case{"d.dir/scan", "d.dir/scan.tif"}, Case{"scan.", "scan."},
                        Case{long35, long35 + ".tif"}, Case{long36, long36}}) {
    // Puts the name on offer directly, and Enter then accepts it unchanged.
    std::strcpy(SaveFileName, c.typed.c_str());
    test::QueueKey("Enter");
    SaveCommand();
    EXPECT_TRUE(fs::exists(c.written)) << c.typed;
    EXPECT_EQ(SaveFileName, c.written);
  }
}

TEST_F(LoadSaveTest, OverwriteQuestionStartsOnCancelAndEnterKeepsTheOldFile) {
  test::WriteFile("old.tif", "keep");
  std::strcpy(SaveFileName, "old.tif");
  test::QueueKey("Enter");
  // Enter accepts the name, and the command then waits at the question with no key left.
  RunUntilInputEnds(SaveCommand);
  EXPECT_EQ(HelpContext, 48);
  EXPECT_GT(Lit(kCancelAnswer), 0);
  EXPECT_EQ(Lit(kWriteAnswer), 0);

  // The first Enter accepts the name, the second takes the answer selected at the start, which is
  // to cancel.
  test::QueueKeys({"Enter", "Enter"});
  SaveCommand();
  EXPECT_EQ(test::ReadFile("old.tif"), "keep");

  test::QueueKeys({"Enter", "Left", "Enter"});  // "Записать"
  SaveCommand();
  EXPECT_EQ(test::ReadFile("old.tif").size(), 86u + 512u * 512u);
}

TEST_F(LoadSaveTest, SaveWritesOneBitWhileABinaryPlaneExists) {
  test::QueueKey("Enter");
  SaveCommand();
  EXPECT_EQ(Bits(test::ReadFile("noname.tif")), 8);
  ASSERT_TRUE(AllocBinaryPlane());
  // The first save made the file, so the overwrite question now comes and needs Left and Enter.
  test::QueueKeys({"Enter", "Left", "Enter"});
  SaveCommand();
  const std::string file = test::ReadFile("noname.tif");
  EXPECT_EQ(Bits(file), 1);
  // One bit a pixel makes 64 bytes a row, 32854 bytes with the header.
  EXPECT_EQ(file.size(), 86u + 64u * 512u);
}

// A file size limit stands in for a full disk.
TEST_F(LoadSaveTest, FailedWriteIsReportedAndLeavesNoFile) {
  // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
  // the write fails with an error that the command can report.
  std::signal(SIGXFSZ, SIG_IGN);
  // More than the 86 bytes of the header and far less than the image, so the save starts and then
  // breaks off.
  const rlimit small{4096, 4096};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  test::QueueKey("Enter");
  RunUntilInputEnds(SaveCommand);
  EXPECT_TRUE(test::MessageShown("Write error"));

  test::QueueKeys({"Enter", "Left", "Enter", "Space"});
  SaveCommand();
  EXPECT_FALSE(fs::exists("noname.tif"));
}

// "Записать" over an image on a full disk: the old image stays byte for byte, and nothing else
// is left in the directory. Written once there is room, the new image keeps the old one's
// permissions.
TEST_F(LoadSaveTest, AFailedWriteOverAFileKeepsTheOldOne) {
  const std::string old = test::GreyTiff(64, 64).Finish();
  // Written before the limit is set: its 4096 pixels and its directory together are already over
  // 4096 bytes.
  test::WriteFile("old.tif", old);
  // A mode that a new file does not get by default, so that permissions carried over can be told
  // from fresh ones.
  ASSERT_EQ(chmod("old.tif", 0640), 0);
  std::strcpy(SaveFileName, "old.tif");
  test::LimitFileSize(4096);
  test::QueueKeys({"Enter", "Left", "Enter"});
  RunUntilInputEnds(SaveCommand);
  EXPECT_TRUE(test::MessageShown("Write error"));
  test::QueueKeys({"Enter", "Left", "Enter", "Space"});
  SaveCommand();
  EXPECT_EQ(test::ReadFile("old.tif"), old);
  // The list must hold the old image alone, so a partly written file under another name would also
  // fail here.
  EXPECT_EQ(test::FilesHere(), std::vector<std::string>{"old.tif"});

  test::LimitFileSize(RLIM_INFINITY);
  test::QueueKeys({"Enter", "Left", "Enter"});
  SaveCommand();
  EXPECT_EQ(test::ReadFile("old.tif").size(), 86u + 512u * 512u);
  struct stat written;
  ASSERT_EQ(stat("old.tif", &written), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions.
  EXPECT_EQ(written.st_mode & 0777, 0640u);
}

// The same on a real disk that is full.
TEST_F(LoadSaveTest, SavingOverAFileOnAFullDiskKeepsTheOldOne) {
  std::string unavailable;
  // The steps report by a returned text, empty for success, and the check is made once outside. If
  // no small disk can be had, the reason is put into `unavailable` and the test is skipped, not
  // failed.
  const std::string failure = test::OnSmallDisk(256, [] {
    const std::string old = test::GreyTiff(64, 64).Finish();
    // The old image must be stored before the disk is filled, while there is still room for it.
    test::WriteFile("old.tif", old);
    test::FillTheDisk();
    std::strcpy(SaveFileName, "old.tif");
    test::QueueKeys({"Enter", "Left", "Enter"});
    RunUntilInputEnds(SaveCommand);
    if (!test::MessageShown("Write error")) return std::string("no \"Write error\"");
    if (test::ReadFile("old.tif") != old) return std::string("the old image changed");
    if (test::FilesHere() != std::vector<std::string>{"filler", "old.tif"})
      return std::string("a file was left behind");
    return std::string();
  }, unavailable);
  if (!unavailable.empty()) GTEST_SKIP() << "no small disk to fill: " << unavailable;
  EXPECT_EQ(failure, "");
}

TEST_F(LoadSaveTest, UncreatableFileIsAnErrorName) {
  // The directory does not exist, so creating the file fails before anything is written, and the
  // message differs from "Write error".
  std::strcpy(SaveFileName, "no/such/dir/pic.tif");
  test::QueueKey("Enter");
  RunUntilInputEnds(SaveCommand);
  EXPECT_TRUE(test::MessageShown("Error name"));
}

}  // namespace
}  // namespace zu
