// Many images through one script with the built program: one joined measurements file, the same
// rows as single runs give, in the order the images were named, whatever the number of runs
// side by side; failures told and counted; the caller's folder left as it was.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tiff_builder.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

using BatchTest = PlatformTest;

// Binarize, find the black objects, leave: every key of it taken from the main menu.
constexpr const char* kMeasureScript =
    "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"  // Бинаризация
    "key Enter\n"                                          // the threshold 127
    "key Down\nkey Down\nkey Down\nkey Enter\n"            // Обработка
    "key Down\nkey Down\nkey Enter\n"                      // Объекты
    "key Enter\n"                                          // Черный
    "wait 50\nkey Esc\nkey Home\nkey Esc\nkey Enter\n";    // back out and leave

// Recording a macro writes zu._f2 into the run's folder: a change that must stay there.
const std::string kRecordThenMeasure =
    std::string("key Ctrl+F2\nkey Down\nkey Up\nkey Ctrl+F2\n") + kMeasureScript;

// `count` black squares of `side` pixels on a background of 200, their top rows on rows the
// object search scans.
std::string Squares(int count, int side) {
  std::string pixels(512 * 512, char(200));
  const int places[4][2] = {{100, 101}, {300, 151}, {200, 301}, {400, 401}};
  for (int n = 0; n < count; ++n)
    for (int y = places[n][1]; y < places[n][1] + side; ++y)
      for (int x = places[n][0]; x < places[n][0] + side; ++x) pixels[512 * y + x] = 0;
  return pixels;
}

// A grey image of another format, `times` as wide and high, which its run converts (shrinks)
// before it measures: the slowest run, so that it ends after the runs named after it.
std::string LargePgm(const std::string& pixels, int times) {
  const int side = 512 * times;
  std::string pgm = "P5\n" + std::to_string(side) + " " + std::to_string(side) + "\n255\n";
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) pgm += pixels[512 * (y / times) + x / times];
  return pgm;
}

struct Outcome {
  int status;
  std::string err;
};

Outcome Zu(const std::string& arguments) {
  const std::string command =
      std::string(ZU_BINARY) + " " + arguments + " >out.txt 2>err.txt </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("err.txt")};
}

std::string Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos ? part : "missing \"" + part + "\" in:\n" + text;
}

// The processing parameters with the scale doubled: world units that differ from pixels show
// that a run read the caller's settings.
void WriteDoubledScale() {
  std::string prm = "Scale 2\n";
  for (const char* line : {"ShiftX 0", "ShiftY 0", "Direct 0", "EqlSpd 1", "EqlRgn 0",
                           "MinObj 8", "BgrLvl 128", "TblWid 80", "TblPrs 3", "HstDim 15",
                           "ArHst 0", "HstFct 10", "ThrOfs 0", "ObjNmb 500", "BufNmb 1000"})
    prm += std::string(line) + "\n";
  WriteFile("zu.prm", prm);
}

// What a single run of the script on each image gives, in a folder of its own with the same
// settings, each row behind the image's name.
std::string SingleRuns(const std::vector<std::string>& images) {
  fs::create_directory("single");
  fs::copy_file("zu.prm", "single/zu.prm");
  std::string rows;
  for (const std::string& image : images) {
    fs::current_path("single");
    const Outcome run = Zu("--script ../script.zus --measurements one.csv \"../" + image + "\"");
    EXPECT_EQ(run.status, 0) << image << "\n" << run.err;
    std::istringstream lines(ReadFile("one.csv"));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) rows += image + "," + line + "\n";
    fs::remove("one.csv");
    fs::current_path("..");
  }
  return rows;
}

TEST_F(BatchTest, RowsAreThoseOfSingleRunsInArgumentOrderWithTheBrokenImageTold) {
  WriteDoubledScale();
  WriteFile("zu._f2", "the caller's own macro");
  WriteFile("script.zus", kRecordThenMeasure);
  WriteFile("a.pgm", LargePgm(Squares(2, 20), 6));
  WriteFile("broken.tif", "not a picture at all");
  WriteFile("b.tif", GreyTiff(512, 512, Squares(3, 10)).Finish());
  WriteFile("c d.tif", GreyTiff(512, 512, Squares(4, 6)).Finish());
  const std::vector<std::string> before = FilesHere();

  const Outcome four =
      Zu("--batch script.zus --measurements all4.csv --jobs 4 a.pgm broken.tif b.tif 'c d.tif'");
  EXPECT_EQ(four.status, 1) << four.err;
  EXPECT_EQ(Contains(four.err, "broken.tif: failed: "), "broken.tif: failed: ");
  EXPECT_EQ(Contains(four.err, "cannot be loaded"), "cannot be loaded");
  EXPECT_EQ(Contains(four.err, "1 of 4 images failed"), "1 of 4 images failed");
  const Outcome one =
      Zu("--batch script.zus --measurements all1.csv --jobs 1 a.pgm broken.tif b.tif 'c d.tif'");
  EXPECT_EQ(one.status, 1) << one.err;

  // The caller's folder holds what it held, and the two joined files.
  std::vector<std::string> after = before;
  after.insert(after.end(), {"all1.csv", "all4.csv", "err.txt", "out.txt"});
  std::sort(after.begin(), after.end());
  EXPECT_EQ(FilesHere(), after);
  EXPECT_EQ(ReadFile("zu._f2"), "the caller's own macro");

  const std::string expected = SingleRuns({"a.pgm", "b.tif", "c d.tif"});
  const std::string joined = ReadFile("all4.csv");
  ASSERT_EQ(joined.substr(0, 5), "path,");
  EXPECT_EQ(joined.substr(joined.find('\n') + 1), expected);
  EXPECT_EQ(ReadFile("all1.csv"), joined);

  const auto rows = ReadCsv("all4.csv");
  ASSERT_EQ(rows.size(), 1u + 2 + 3 + 4) << joined;
  EXPECT_EQ(rows[0][1], "image");
  EXPECT_NE(rows[1][4], rows[1][13]) << "X_centr in world units, twice X_pixel";
}

// A run that never leaves by itself, or cannot start, is a failure with its reason; the joined
// file is still written whole, with the rows of none.
TEST_F(BatchTest, RunsThatEndBadlyAreFailuresAndTheFileHoldsOnlyItsHeader) {
  WriteFile("stays.zus", "key Down\n");
  WriteFile("a.tif", GreyTiff(512, 512, Squares(1, 10)).Finish());
  const Outcome run = Zu("--batch stays.zus --measurements all.csv a.tif missing.tif");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Contains(run.err, "a.tif: failed: the script ran out"),
            "a.tif: failed: the script ran out");
  EXPECT_EQ(Contains(run.err, "missing.tif: failed: "), "missing.tif: failed: ");
  EXPECT_EQ(Contains(run.err, "No such file"), "No such file");
  const auto rows = ReadCsv("all.csv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "path");
}

// Wrong requests stop before any run, with status 2 and nothing written.
TEST_F(BatchTest, WrongRequestsStopBeforeAnyRun) {
  WriteFile("script.zus", kMeasureScript);
  WriteFile("bad.zus", "key Nothing\n");
  WriteFile("a.tif", GreyTiff(512, 512, Squares(1, 10)).Finish());
  const struct {
    const char* arguments;
    const char* said;
  } cases[] = {
      {"--batch script.zus a.tif", "--batch needs --measurements"},
      {"--batch script.zus --measurements all.csv", "needs at least one image"},
      {"--batch script.zus --measurements all.csv --script script.zus a.tif", "not --script"},
      {"--batch script.zus --measurements all.csv --screenshot s.png a.tif", "not --script"},
      {"--batch script.zus --measurements all.csv --jobs 0 a.tif", "--jobs needs a whole"},
      {"--jobs 2 --headless --script script.zus a.tif", "--jobs is for --batch"},
      {"--batch bad.zus --measurements all.csv a.tif", "bad.zus"},
      {"--batch nothing.zus --measurements all.csv a.tif", "nothing.zus"},
      {"--batch script.zus --measurements no/all.csv a.tif", "cannot be written"},
  };
  for (const auto& c : cases) {
    const Outcome run = Zu(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err;
    EXPECT_EQ(Contains(run.err, c.said), c.said) << c.arguments;
    EXPECT_FALSE(fs::exists("all.csv")) << c.arguments;
  }
}

}  // namespace
}  // namespace zu::test
