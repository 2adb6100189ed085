// The text console after graphics mode: CP866 → UTF-8, 80-column rows, colours on terminals.
#include <pty.h>
#include <unistd.h>

#include "platform/cp866.h"
#include "platform/textconsole.h"
#include "zu_test.h"

namespace zu::test {
namespace {

TEST(TextConsole, PlainOutputIsUtf8InRowsOfEighty) {
  std::string row = "┌"_cp + std::string(78, '\xC4') + "┐"_cp;
  std::string utf8Row = "┌";
  for (int i = 0; i < 78; ++i) utf8Row += "─";
  utf8Row += "┐";
  ::testing::internal::CaptureStdout();
  textattr(0x17);
  cputs("\n");
  cputs((row + row).c_str());  // two rows in one string: the console wraps after 80
  textattr(7);
  cputs("ok\n\n\r");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n" + utf8Row + "\n" + utf8Row + "\nok\n\n");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);  // no colour codes in a file or pipe
}

TEST(TextConsole, ATerminalGetsTheAttributeAsAnsiColours) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    GTEST_SKIP() << "this machine offers no pseudo-terminal";
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(slave, STDOUT_FILENO);
  textattr(0x1E);  // yellow on blue
  cputs("Да"_cp);
  textattr(0x07);
  cputs("\r"_cp);
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(slave);
  const std::string out = ReadTerminal(master);
  close(master);
  EXPECT_EQ(out, "\x1b[0;93;44mДа\x1b[0m\r");
}

}  // namespace
}  // namespace zu::test
