// The program entry as a whole: start-up, a session, leaving with the exit screen, and the
// ways start-up can fail.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/farheap.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "services/help.h"
#include "services/layout.h"
#include "services/settings.h"
#include "shell/exitscreen.h"
#include "shell/startup.h"
#include "shell_helpers.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "zu_test.h"

namespace zu {
namespace {

const std::string kTitle =
    "Лабораторная работа \"Изучение ЛУМИС (монохроматические изображения)\"";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// On a plain stream the console's 80-column wrap shows as line breaks after each row.
TEST(ExitScreenTest, NineFramedRowsThenABlankRow) {
  testing::internal::CaptureStdout();
  PrintExitScreen();
  std::string out = testing::internal::GetCapturedStdout();
  std::vector<std::string> rows = Lines(out);
  ASSERT_EQ(rows.size(), 13u) << out;
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(rows[2], "│    " + kTitle + "      │");
  EXPECT_EQ(rows[3], "├" + Repeat("─", 78) + "┤");
  EXPECT_EQ(rows[6], "├" + Repeat("─", 78) + "┤");
  EXPECT_EQ(rows[9], "└" + Repeat("─", 78) + "┘");
  for (int r : {4, 5, 7, 8}) {
    EXPECT_EQ(rows[r].substr(0, 3), "│") << r;
    EXPECT_EQ(rows[r].substr(rows[r].size() - 3), "│") << r;
    EXPECT_NE(rows[r].find_first_not_of(" ", 3), rows[r].size() - 3) << "row " << r << " is empty";
  }
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(CodePoints(rows[r]), 80u) << r;
  EXPECT_EQ(rows[10], std::string(80, ' '));
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

// On a terminal the box is light grey on blue (0x17) and the row after it the normal colours.
TEST(ExitScreenTest, ColoursOnATerminal) {
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrintExitScreen();
    _exit(0);
  }
  const std::string out = test::ReadTerminal(master);
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_NE(out.find("\x1b[0;37;44m┌"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[0;37;40m" + std::string(80, ' ')), std::string::npos);
}

class ProgramTest : public test::PlatformTest {
 protected:
  int Run(std::vector<std::string> args) {
    test::Arguments arguments(std::move(args));
    test::KeepFixtureFrame();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = ProgramMain(arguments.argc(), arguments.argv());
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
  }
  std::string out, err;
};

// Start-up reads the help index and both settings files, shows the menu and the status panel
// and leaves through the exit question and the exit screen.
TEST_F(ProgramTest, SessionFromStartToExitScreen) {
  test::WriteFile("zu.prm",
                  "Scale 2\nShiftX 0\nShiftY 0\nDirect 0\nEqlSpd 1\nEqlRgn 0\nMinObj 17\n"
                  "BgrLvl 128\nTblWid 80\nTblPrs 3\nHstDim 15\nArHst 0\nHstFct 10\nThrOfs 0\n"
                  "ObjNmb 500\nBufNmb 1000\n");
  test::WriteFile("zu.prx", "BorderMax 5\n");
  test::QueueKeys({"Esc", "Enter"});
  EXPECT_EQ(Run({}), 0) << err;
  EXPECT_FALSE(test::InputPending());
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_NE(out.find(kTitle), std::string::npos) << out;
  EXPECT_EQ(MinObj, 17);
  EXPECT_EQ(BorderMax, 5);
  EXPECT_GE(HelpOffsets[0], 0);  // the installed help file
  EXPECT_EQ(CameraMode, kNetCameraClient);
  // The screen as it was left: the status panel and the main menu.
  EXPECT_EQ(test::TextAt(488, 8, 5, TextColor), "Left:");
  EXPECT_EQ(test::TextAt(606, 24, 3, TextColor), "512");
  EXPECT_EQ(test::TextAt(525, 249, 9, HighlightColor), "Загрузить");
}

TEST_F(ProgramTest, UnusableFrameArgumentEndsWithoutTheExitScreen) {
  EXPECT_NE(Run({"/RGB", "/NC"}), 0);
  EXPECT_NE(err.find("\"/RGB\" is not a switch in its place"), std::string::npos) << err;
  EXPECT_EQ(out, "");
  EXPECT_FALSE(InGraphicsMode());
}

TEST_F(ProgramTest, NoMemoryForTheFrameEndsWithoutTheExitScreen) {
  SetFarHeapBudget(200000);
  test::QueueKey("Enter");  // "Not free memory"
  EXPECT_NE(Run({}), 0);
  EXPECT_FALSE(test::InputPending());
  EXPECT_EQ(out, "");
  EXPECT_FALSE(InGraphicsMode());
}

// Closing the window while the menu waits leaves as "Да" does: the exit screen, status 0.
TEST_F(ProgramTest, ClosingTheWindowLeavesLikeYes) {
  auto run = [] {
    test::KeepFixtureFrame();
    dup2(STDERR_FILENO, STDOUT_FILENO);
    headless::SetIdleMs(100);
    headless::SetInputExhaustedHandler([] { RequestLeave(); });
    char name[] = "zu";
    char* argv[] = {name, nullptr};
    ProgramMain(1, argv);
    std::exit(7);  // not reached: leaving ends the process
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "Лабораторная работа");
}

}  // namespace
}  // namespace zu
