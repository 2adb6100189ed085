// A whole session through the built program: a TIFF with three black objects of known areas is
// loaded, binarized and searched for objects, and the statistics of their areas are drawn.
#include <png.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "services/layout.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using ObjectsSessionTest = ScreenTest;

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A 512 × 512 grey TIFF of one strip right after its 86-byte header.
std::string GreyTiff(const std::vector<uint8_t>& pixels) {
  std::string file = "II";
  PutLittleEndian(file, 42, 2);
  PutLittleEndian(file, 8, 4);
  PutLittleEndian(file, 6, 2);
  const uint16_t entries[6][3] = {{255, 3, 1}, {256, 3, 512}, {257, 3, 512},
                                  {258, 3, 8}, {262, 3, 1},   {273, 4, 86}};
  for (const auto& e : entries) {
    PutLittleEndian(file, e[0], 2);
    PutLittleEndian(file, e[1], 2);
    PutLittleEndian(file, 1, 4);
    PutLittleEndian(file, e[2], 4);
  }
  PutLittleEndian(file, 0, 4);
  file.append(pixels.begin(), pixels.end());
  return file;
}

// The indexed screenshot's pixels put on the screen, where the text readers can see them.
void ShowScreenshot(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  ASSERT_EQ(png_get_image_width(png, info), 640u);
  ASSERT_EQ(png_get_image_height(png, info), 480u);
  ASSERT_EQ(png_get_bit_depth(png, info), 8);
  png_bytepp rows = png_get_rows(png, info);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) SurfacePixels()[640 * y + x] = rows[y][x];
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

void ExpectText(int x, int y, const std::string& expected) {
  int length = 0;
  for (unsigned char c : expected) length += (c & 0xC0) != 0x80;
  EXPECT_EQ(TextAt(x, y, length, TextColor), expected) << "at " << x << ", " << y;
}

// Objects of grey level 0 on a background of 200, each with its top row on a scanned row:
// 10 × 10, 7 × 7 and 20 × 4 pixels, whose areas are measured as 100, 48 and 80.
void WriteObjectsImage() {
  std::vector<uint8_t> pixels(512 * 512, 200);
  auto paint = [&pixels](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) pixels[512 * y + x] = 0;
  };
  paint(100, 101, 10, 10);
  paint(300, 151, 7, 7);
  paint(200, 301, 20, 4);
  WriteFile("objects.tif", GreyTiff(pixels));
}

// The keys of a session, from the main menu at its start.
const std::vector<std::string> kLoadAndFindObjects = {
    "Enter",                                  // Загрузить
    "Enter",                                  // objects.tif, the only file
    "Down", "Down", "Down", "Down", "Enter",  // Бинаризация
    "Enter",                                  // the threshold 127
    "Down", "Down", "Down", "Enter",          // Обработка
    "Down", "Down", "Enter",                  // Объекты
    "Enter",                                  // Черный
};

// Runs the program headless on the keys, one at a time and a moment apart, as a person types
// (keys typed ahead are dropped), then the script's `tail`; the run ends when input runs out.
void RunSession(std::vector<std::string> keys, const std::string& tail,
                const std::string& options = "") {
  std::string script;
  for (const std::string& key : keys) script += "key " + key + "\nwait 50\n";
  WriteFile("session.txt", script + tail);
  const std::string command = std::string(ZU_BINARY) + " --headless --script session.txt " +
                              options + " --idle-ms 2000 > out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << ReadFile("out.txt");
}

std::vector<std::string> Concatenated(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ObjectsSessionTest, StatisticsOfTheObjectsOfALoadedImage) {
  WriteObjectsImage();
  RunSession(Concatenated(kLoadAndFindObjects, {"Down", "Down", "Down", "Enter",  // Гистограмма
                                                "Down", "Down", "Enter"}),        // Area
             "shot chart.png\n");
  ASSERT_NO_FATAL_FAILURE(ShowScreenshot("chart.png"));
  ExpectText(64, 16, "Frequence of");
  ExpectText(64, 32, "Area ranges");
  ExpectText(175, 16, "Объектов = 3  Измерений = 1");
  ExpectText(175, 32, "Среднее = 76  С.К.О.= 26.23");
}

std::string Shown(const std::string& value) {
  char text[24];
  std::snprintf(text, sizeof text, "%.4g", std::stod(value));
  return text;
}

// The view's feature panel shows one object's nine values; the statistics the mean and
// deviation of a column. The file holds the same, value for value.
TEST_F(ObjectsSessionTest, MeasurementsFileHoldsWhatTheViewAndTheStatisticsShow) {
  WriteObjectsImage();
  RunSession(Concatenated(kLoadAndFindObjects, {"Down", "Enter"}),  // Просмотр
             "shot view.png\nkey Esc\nwait 50\n"                  // leaves it as it was
             "key Down\nwait 50\nkey Down\nwait 50\nkey Enter\nwait 50\n"  // Гистограмма
             "key Down\nwait 50\nkey Down\nwait 50\nkey Enter\nwait 50\n"  // Area
             "shot chart.png\n",
             "--measurements m.csv");
  const auto rows = ReadCsv("m.csv");
  ASSERT_EQ(rows.size(), 4u) << ReadFile("m.csv");
  EXPECT_EQ(rows[0][5], "Area [world^2]");

  ASSERT_NO_FATAL_FAILURE(ShowScreenshot("view.png"));
  const int rowY[9] = {56, 74, 92, 111, 129, 147, 166, 184, 202};
  int shownRows = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][0], "1");
    EXPECT_EQ(rows[r][1], std::to_string(r));
    EXPECT_EQ(rows[r][2], "accepted");
    bool all = true;
    for (int f = 0; f < 9; ++f) {
      const std::string text = Shown(rows[r][3 + f]);
      all = all && TextAt(563, rowY[f], int(text.size()), TextColor) == text;
    }
    shownRows += all;
  }
  EXPECT_EQ(shownRows, 1) << "the view shows one object of the file";

  double sum = 0, squares = 0;
  for (size_t r = 1; r < rows.size(); ++r) sum += std::stod(rows[r][5]);
  const double mean = sum / 3;
  for (size_t r = 1; r < rows.size(); ++r) squares += std::pow(std::stod(rows[r][5]) - mean, 2);
  char said[64];
  std::snprintf(said, sizeof said, "Среднее = %.4g  С.К.О.= %.4g", mean, std::sqrt(squares / 2));
  ASSERT_NO_FATAL_FAILURE(ShowScreenshot("chart.png"));
  ExpectText(175, 32, said);
  ExpectText(175, 32, "Среднее = 76  С.К.О.= 26.23");
}

// Objects on two images, then "Удаление" of the last: the file holds the first image's
// objects exactly as a session with that image alone left them.
TEST_F(ObjectsSessionTest, DeletingTheLastImageDeletesItsRowsFromTheFile) {
  WriteObjectsImage();
  RunSession(kLoadAndFindObjects, "", "--measurements first.csv");
  const std::vector<std::string> secondImageThenDelete = {
      "Esc", "Home",                                        // back to Загрузить
      "Enter", "Enter",                                     // objects.tif again
      "Down", "Down", "Down", "Down", "Enter", "Enter",      // Бинаризация
      "Down", "Down", "Down", "Enter",                      // Обработка
      "Home", "Down", "Down", "Enter", "Enter",             // Объекты, Черный
      "Home", "Down", "Down", "Down", "Down", "Down", "Down", "Enter",  // Удаление
      "Enter",                                              // Последние
  };
  RunSession(Concatenated(kLoadAndFindObjects, secondImageThenDelete), "",
             "--measurements both.csv");
  EXPECT_EQ(ReadCsv("first.csv").size(), 4u);
  EXPECT_EQ(ReadFile("both.csv"), ReadFile("first.csv"));
}

}  // namespace
}  // namespace zu::test
