// The parameter and limits files: format, positional reading, safe replacement.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "services/settings.h"
#include "services/settings_files.h"
#include "zu_test.h"

namespace zu {
namespace {

using test::ReadFile;
using test::WriteFile;

class SettingsFileTest : public test::PlatformTest {};

constexpr const char* kDefaultLimits =
    "BorderMax 8\nXcentrMin -1e+06\nXcentrMax 1e+06\nYcentrMin -1e+06\nYcentrMax 1e+06\n"
    "AreaMin 0\nAreaMax 1e+09\nPerimMin 0\nPerimMax 1e+06\nAngleMin 0\nAngleMax 180\n"
    "SmallMin 0\nSmallMax 1e+06\nLargeMin 0\nLargeMax 1e+06\nKFormMin 1\nKFormMax 100\n"
    "LdivSMin 0\nLdivSMax 100\n";

TEST_F(SettingsFileTest, DefaultsAreWrittenOneKeyAndValueALine) {
  EXPECT_EQ(WriteSettingsFile(LimitTable), 1);
  EXPECT_EQ(ReadFile("zu.prx"), kDefaultLimits);
  EXPECT_EQ(WriteSettingsFile(ParamTable), 1);
  EXPECT_EQ(ReadFile("zu.prm"),
            "Scale 1\nShiftX 0\nShiftY 0\nDirect 0\nEqlSpd 1\nEqlRgn 0\nMinObj 8\nBgrLvl 128\n"
            "TblWid 80\nTblPrs 3\nHstDim 15\nArHst 0\nHstFct 10\nThrOfs 0\nObjNmb 500\n"
            "BufNmb 1000\n");
  EXPECT_EQ(test::FilesHere(), (std::vector<std::string>{"zu.prm", "zu.prx"}));
}

TEST_F(SettingsFileTest, RealsKeepFourSignificantDigits) {
  struct Case { float value; const char* text; } cases[] = {
      {0.123456f, "0.1235"}, {1000000000.0f, "1e+09"}, {180.001f, "180"},
      {-1000000.0f, "-1e+06"}, {12345.6f, "1.235e+04"}, {0.00001234f, "1.234e-05"}, {2.5f, "2.5"}};
  for (const Case& c : cases) {
    LimitMax[4] = c.value;
    ASSERT_EQ(WriteSettingsFile(LimitTable), 1);
    EXPECT_NE(ReadFile("zu.prx").find(std::string("\nAngleMax ") + c.text + "\n"), std::string::npos)
        << c.text;
  }
  // Read back, the rounded text is the value: 180.001 returns as 180.
  LimitMax[4] = 180.001f;
  WriteSettingsFile(LimitTable);
  ASSERT_EQ(ReadSettingsFile(LimitTable), 1);
  EXPECT_EQ(LimitMax[4], 180.0f);
}

TEST_F(SettingsFileTest, ValuesAreTakenByPositionNotByKey) {
  WriteFile("zu.prm", "ShiftX 5\n");
  ASSERT_EQ(ReadSettingsFile(ParamTable), 1);
  EXPECT_EQ(Scale, 5.0f);
  EXPECT_EQ(ShiftX, 0.0f);
  EXPECT_EQ(BufNmb, 1000);
}

TEST_F(SettingsFileTest, AShortFileLeavesTheRestAtTheirCurrentValues) {
  LimitMin[1] = 7;
  LimitMax[8] = 50;
  WriteFile("zu.prx", "BorderMax 3\nXcentrMin -5\nXcentrMax 5\n");
  ASSERT_EQ(ReadSettingsFile(LimitTable), 1);
  EXPECT_EQ(BorderMax, 3);
  EXPECT_EQ(LimitMin[0], -5.0f);
  EXPECT_EQ(LimitMax[0], 5.0f);
  EXPECT_EQ(LimitMin[1], 7.0f);
  EXPECT_EQ(LimitMax[8], 50.0f);
}

TEST_F(SettingsFileTest, IntegersReadInEveryFormOfTheCLibrary) {
  struct Case { const char* text; int16_t expected; } cases[] = {
      {"0x10", 16}, {"010", 8}, {"-12", -12}, {"32767", 32767}, {"-32768", -32768},
      // Outside the 16-bit range, or no number at all: the variable keeps its value.
      {"32768", 99}, {"-32769", 99}, {"99999999999999999999", 99}, {"abc", 99}};
  for (const Case& c : cases) {
    BorderMax = 99;
    WriteFile("zu.prx", std::string("BorderMax ") + c.text + "\n");
    ASSERT_EQ(ReadSettingsFile(LimitTable), 1);
    EXPECT_EQ(BorderMax, c.expected) << c.text;
  }
}

TEST_F(SettingsFileTest, RealsOutsideTheFiniteRangeKeepTheCurrentValue) {
  struct Case { const char* text; float expected; } cases[] = {
      {"2.5", 2.5f}, {"-1e+06", -1000000.0f}, {"3.4e38", 3.4e38f},
      // Not a number, or beyond what a 32-bit real holds: the setting stays as it was.
      {"nan", 7}, {"inf", 7}, {"-inf", 7}, {"1e50", 7}, {"-1e39", 7}};
  for (const Case& c : cases) {
    Scale = 7;
    WriteFile("zu.prm", std::string("Scale ") + c.text + "\nShiftX 2\n");
    ASSERT_EQ(ReadSettingsFile(ParamTable), 1);
    EXPECT_EQ(Scale, c.expected) << c.text;
    EXPECT_EQ(ShiftX, 2.0f) << c.text;  // the word was read, the next entry goes on after it
  }
}

TEST_F(SettingsFileTest, AValueThatDoesNotConvertShiftsTheRestByOneWord) {
  // The scan stops at "abc"; the next entry takes it as its key and reads on from there.
  WriteFile("zu.prx", "BorderMax abc 12\nXcentrMax 3\n");
  ASSERT_EQ(ReadSettingsFile(LimitTable), 1);
  EXPECT_EQ(BorderMax, 8);
  EXPECT_EQ(LimitMin[0], 12.0f);
  EXPECT_EQ(LimitMax[0], 3.0f);
  EXPECT_EQ(LimitMin[1], -1000000.0f);  // the file ended
}

TEST_F(SettingsFileTest, AnOverlongKeyIsOneWord) {
  WriteFile("zu.prx", std::string(300, 'K') + " 0x20\n" + std::string(20, 'X') + " -7\n");
  ASSERT_EQ(ReadSettingsFile(LimitTable), 1);
  EXPECT_EQ(BorderMax, 32);
  EXPECT_EQ(LimitMin[0], -7.0f);
}

TEST_F(SettingsFileTest, AMissingFileKeepsEveryValue) {
  Scale = 3;
  EXPECT_EQ(ReadSettingsFile(ParamTable), 1);
  EXPECT_EQ(Scale, 3.0f);
}

TEST_F(SettingsFileTest, WriteThenReadRestoresEverySetting) {
  Scale = 0.5f; ThrOfs = -2.25f; BgrLvl = 0; ObjNmb = 2048; HstDim = -3;
  ASSERT_EQ(WriteSettingsFile(ParamTable), 1);
  Scale = 1; ThrOfs = 0; BgrLvl = 128; ObjNmb = 500; HstDim = 15;
  ASSERT_EQ(ReadSettingsFile(ParamTable), 1);
  EXPECT_EQ(Scale, 0.5f);
  EXPECT_EQ(ThrOfs, -2.25f);
  EXPECT_EQ(BgrLvl, 0);
  EXPECT_EQ(ObjNmb, 2048);
  EXPECT_EQ(HstDim, -3);
}

TEST_F(SettingsFileTest, AFileThatCannotBeCreatedLeavesTheOldOneWhole) {
  WriteFile("zu.prx", "BorderMax 3\n");
  // No file can be opened any more, so the new file cannot be created.
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit files;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  const rlim_t usual = files.rlim_cur;
  files.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
  test::QueueKey("Enter");  // for "Write error"
  EXPECT_EQ(WriteSettingsFile(LimitTable), 0);
  files.rlim_cur = usual;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
  EXPECT_EQ(ReadFile("zu.prx"), "BorderMax 3\n");
  EXPECT_EQ(BorderMax, 8);
  EXPECT_EQ(test::FilesHere(), std::vector<std::string>{"zu.prx"});
}

TEST_F(SettingsFileTest, AFullDiskLeavesTheOldFileWholeAndNoPartialCopy) {
  WriteFile("zu.prx", kDefaultLimits);
  BorderMax = 5;
  // Files may grow to 40 bytes only: the write fails half-way, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = {40, 40};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  test::QueueKey("Enter");
  EXPECT_EQ(WriteSettingsFile(LimitTable), 0);
  EXPECT_EQ(ReadFile("zu.prx"), kDefaultLimits);
  EXPECT_EQ(test::FilesHere(), std::vector<std::string>{"zu.prx"});
  EXPECT_EQ(BorderMax, 5);
}

// In a directory others may write to, links planted under the settings' names are replaced as
// names; the files they point to stay as they were. A file written over keeps its permissions.
TEST_F(SettingsFileTest, WritingReplacesTheNameNeverWhatALinkPointsTo) {
  std::filesystem::create_directory("elsewhere");
  WriteFile("elsewhere/victim", "victim");
  std::filesystem::create_symlink("elsewhere/victim", "zu.prm");
  WriteFile("zu.prx", "BorderMax 3\n");
  ASSERT_EQ(chmod("zu.prx", 0604), 0);
  EXPECT_EQ(WriteSettingsFile(ParamTable), 1);
  EXPECT_EQ(WriteSettingsFile(LimitTable), 1);
  EXPECT_EQ(ReadFile("elsewhere/victim"), "victim");
  EXPECT_FALSE(std::filesystem::is_symlink("zu.prm"));
  EXPECT_EQ(ReadFile("zu.prx"), kDefaultLimits);
  struct stat written;
  ASSERT_EQ(stat("zu.prx", &written), 0);
  EXPECT_EQ(written.st_mode & 0777, 0604u);
  EXPECT_EQ(test::FilesHere(), (std::vector<std::string>{"elsewhere", "zu.prm", "zu.prx"}));
}

}  // namespace
}  // namespace zu
