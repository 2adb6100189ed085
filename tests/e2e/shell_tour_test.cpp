// The first guided tour run through the built program: the main menu, the working window
// framed, accepted and stepped out of, and leaving through the exit question.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/graphics.h"
#include "services/layout.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using ShellTourTest = ScreenTest;

// The shot's pixels put on the surface, where the text reader and Pixel can see them.
void ShowShot(const std::string& path) {
  PngImage png = ReadPng(path);
  ASSERT_EQ(png.width, 640u) << path;
  ASSERT_EQ(png.height, 480u) << path;
  std::memcpy(SurfacePixels(), png.pixels.data(), png.pixels.size());
}

// The frame is drawn in exclusive-or with colour 128: over the grey ramp (64 …) it is yellow
// (192 …); over the black of a screen that has shown no picture yet (index 0) it is 128.
bool Framed(int x, int y) { return (Pixel(x, y) & 128) != 0; }

void ExpectStatus(const char* left, const char* top, const char* width, const char* height) {
  EXPECT_EQ(TextAt(488, 8, 5, TextColor), "Left:");
  EXPECT_EQ(TextAt(558, 8, 6, TextColor), "Width:");
  EXPECT_EQ(TextAt(488, 24, 4, TextColor), "Top:");
  EXPECT_EQ(TextAt(550, 24, 7, TextColor), "Height:");
  EXPECT_EQ(TextAt(528, 8, int(std::strlen(left)), TextColor), left);
  EXPECT_EQ(TextAt(520, 24, int(std::strlen(top)), TextColor), top);
  EXPECT_EQ(TextAt(606, 8, int(std::strlen(width)), TextColor), width);
  EXPECT_EQ(TextAt(606, 24, int(std::strlen(height)), TextColor), height);
}

void ExpectFrameAt(int left, int top, int right, int bottom) {
  for (int i = left; i <= right; i += 7) {
    EXPECT_TRUE(Framed(i, top) && Framed(i, bottom)) << i;
  }
  for (int i = top; i <= bottom; i += 7) {
    EXPECT_TRUE(Framed(left, i) && Framed(right, i)) << i;
  }
  EXPECT_FALSE(Framed(left - 1, (top + bottom) / 2));
  EXPECT_FALSE(Framed(right + 1, (top + bottom) / 2));
  EXPECT_FALSE(Framed((left + right) / 2, top + 1));
}

// Runs a tour script of examples/ in the test's directory, with the program arguments given,
// and expects it to end as the user leaves: status 0, nothing on standard error, the exit
// screen on standard output (returned).
std::string RunTour(const std::string& script, const std::string& arguments = "") {
  std::filesystem::copy_file(std::string(ZU_SOURCE_DIR) + "/examples/" + script, "tour.zus");
  std::string command = std::string(ZU_BINARY) + " --headless --script tour.zus " + arguments +
                        " >stdout.txt 2>stderr.txt </dev/null";
  int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadFile("stderr.txt");
  EXPECT_EQ(ReadFile("stderr.txt"), "");
  std::string out = ReadFile("stdout.txt");
  EXPECT_NE(out.find("Лабораторная работа"), std::string::npos) << out;
  return out;
}

TEST_F(ShellTourTest, WindowTourEndsWithTheExitScreen) {
  std::string out = RunTour("tour-01-window.zus");
  EXPECT_NE(out.find("│    Лабораторная работа \"Изучение ЛУМИС (монохроматические изображения)\"      │"),
            std::string::npos)
      << out;

  // At the start: the status panel over the whole frame, the main menu in its raised panel,
  // the first item highlighted.
  ShowShot("tour-01-start.png");
  ExpectStatus("0", "0", "512", "512");
  EXPECT_EQ(TextAt(525, 249, 9, HighlightColor), "Загрузить");
  EXPECT_EQ(TextAt(545, 335, 4, TextColor), "Окно");
  EXPECT_EQ(Pixel(482, 300), LightColor);
  EXPECT_EQ(Pixel(639, 300), ShadowColor);

  // "Окно": half the frame, centred, framed; the status panel follows it.
  ShowShot("tour-01-candidate.png");
  ExpectFrameAt(119, 119, 358, 358);
  ExpectStatus("127", "127", "256", "256");
  EXPECT_EQ(TextAt(545, 335, 4, HighlightColor), "Окно");

  // Accepted: the window fills the picture, the status panel shows it.
  ShowShot("tour-01-zoomed.png");
  EXPECT_EQ(CountColor(0, 0, 479, 479, 64), 480 * 480);
  ExpectStatus("127", "127", "256", "256");

  // Stepped out: the whole frame again, the window just left framed as the candidate.
  ShowShot("tour-01-stepped-out.png");
  ExpectFrameAt(119, 119, 358, 358);

  ShowShot("tour-01-exit-question.png");
  EXPECT_EQ(TextAt(215, 251, 21, TextColor), "Выходить, Вы уверены?");
  EXPECT_EQ(TextAt(235, 274, 2, HighlightColor), "Да");
}

// The first text row of a help panel with this many line breaks: centred, 16 pixels below
// the panel's top, which the number of breaks sets.
std::string HelpTitle(int breaks, int length) {
  int top = (479 - 8) / 2 - 8 * breaks;
  return TextAt((638 - 8 * length) / 2, top + 16, length, LightColor);
}

TEST_F(ShellTourTest, HelpTourShowsTheTopicOfEachPlace) {
  RunTour("tour-02-help.zus");
  std::string file = ReadFile(std::string(ZU_SOURCE_DIR) + "/assets/zu.hlp");
  auto breaks = [&](const char* header) {
    size_t start = file.find(header);
    size_t end = file.find('#', start + 1);
    std::string topic = file.substr(start, end - start);
    return static_cast<int>(std::count(topic.begin(), topic.end(), '\n'));
  };
  ShowShot("tour-02-help-load.png");
  EXPECT_EQ(HelpTitle(breaks("#0\r"), 9), "Загрузить");
  ShowShot("tour-02-help-window.png");
  EXPECT_EQ(HelpTitle(breaks("#3\r"), 4), "Окно");
  ShowShot("tour-02-help-keys.png");
  EXPECT_EQ(HelpTitle(breaks("#127\r"), 17), "Клавиши программы");
  ShowShot("tour-02-help-noise.png");
  EXPECT_EQ(HelpTitle(breaks("#10\r"), 14), "Импульсный шум");
  // No help on the exit question: F1 left it as it was.
  ShowShot("tour-02-exit-question.png");
  EXPECT_EQ(TextAt(215, 251, 21, TextColor), "Выходить, Вы уверены?");
  EXPECT_EQ(TextAt(235, 274, 2, HighlightColor), "Да");
  EXPECT_EQ(CountColor(0, 0, 479, 238, LightColor), 0);
}

// One shot of the image tour: the status panel, the candidate frame on the screen (none when
// left is -1), a screen point on the large disc and one on the lit background.
struct ImageTourShot {
  const char* file;
  const char* status[4];
  int frame[4];
  int dark[2], lit[2];
};

// The example image named on the command line, zoomed into twice and stepped back out of.
// The image is 256 × 256 pixels; its large disc has its centre at frame (200, 190).
TEST_F(ShellTourTest, ImageTourZoomsInAndStepsOut) {
  std::filesystem::create_directory("assets");
  std::filesystem::copy_file(std::string(ZU_SOURCE_DIR) + "/assets/spots.tif", "assets/spots.tif");
  RunTour("tour-03-image.zus", "assets/spots.tif");

  const ImageTourShot shots[] = {
      {"tour-03-image.png", {"0", "0", "256", "256"}, {-1}, {375, 356}, {470, 470}},
      {"tour-03-framed.png", {"151", "143", "96", "96"}, {284, 269, 463, 448}, {375, 356}, {470, 470}},
      // Zoomed into (151, 143)-(246, 238): the disc, magnified five times, in the middle.
      {"tour-03-nested.png", {"174", "166", "48", "48"}, {117, 117, 356, 356}, {240, 240}, {5, 5}},
      {"tour-03-zoomed.png", {"151", "143", "96", "96"}, {-1}, {240, 240}, {5, 5}},
      {"tour-03-stepped-out.png", {"151", "143", "96", "96"}, {284, 269, 463, 448}, {375, 356}, {470, 470}},
      {"tour-03-whole-frame.png", {"0", "0", "512", "512"}, {-1}, {187, 178}, {230, 230}},
  };
  for (const ImageTourShot& shot : shots) {
    SCOPED_TRACE(shot.file);
    ShowShot(shot.file);
    ExpectStatus(shot.status[0], shot.status[1], shot.status[2], shot.status[3]);
    if (shot.frame[0] >= 0) ExpectFrameAt(shot.frame[0], shot.frame[1], shot.frame[2], shot.frame[3]);
    EXPECT_LT(Pixel(shot.dark[0], shot.dark[1]), 64 + 16);
    EXPECT_GT(Pixel(shot.lit[0], shot.lit[1]), 64 + 40);
  }
  // On the whole frame the image takes the top left quarter; the rest of the frame is black.
  EXPECT_EQ(CountColor(250, 0, 479, 479, 64), 230 * 480);
}

TEST_F(ShellTourTest, MacroTourRecordsAndReplays) {
  RunTour("tour-04-macro.zus");
  EXPECT_EQ(ReadFile("zu._f2"), std::string("\0P\0P\0P", 6));
  ShowShot("tour-04-replayed.png");
  EXPECT_EQ(TextAt(545, 335, 4, HighlightColor), "Окно");
  EXPECT_EQ(TextAt(525, 249, 9, TextColor), "Загрузить");
}

// The README runs every tour in one folder: no tour may write over another's shot.
TEST(TourScripts, EveryShotHasANameOfItsOwn) {
  std::set<std::string> names;
  const std::string examples = std::string(ZU_SOURCE_DIR) + "/examples";
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    std::ifstream script(entry.path());
    for (std::string line; std::getline(script, line);) {
      if (line.rfind("shot ", 0) != 0) continue;
      EXPECT_TRUE(names.insert(line.substr(5)).second) << line << " in " << entry.path();
    }
  }
  EXPECT_GE(names.size(), 10u);
}

}  // namespace
}  // namespace zu::test
