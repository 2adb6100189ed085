// Image files through the built program: a TIFF found with the file selector, binarized and
// saved as a 1-bit file that libtiff's own tools read back; a TIFF named at start-up.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "services/layout.h"
#include "tiff_builder.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using FilesEndToEndTest = ScreenTest;

// A picture every grey level of which lies on a known side of the threshold 127.
uint8_t Picture(int x, int y) { return static_cast<uint8_t>(x * 3 + y); }

std::string PictureFile(int side) {
  std::string pixels;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) pixels.push_back(static_cast<char>(Picture(x, y)));
  return GreyTiff(side, side, pixels).Finish();
}

// Puts a shot of the run on the test's own screen, so that its text can be read off it.
void ShowShot(const std::string& file) {
  PngImage shot = ReadPng(file);
  ASSERT_EQ(shot.pixels.size(), 640u * 480u);
  std::memcpy(SurfacePixels(), shot.pixels.data(), shot.pixels.size());
}

int RunZu(const std::string& arguments) {
  const std::string command = std::string(ZU_BINARY) + " --headless " + arguments +
                              " >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  pclose(pipe);
  return out;
}

// The bytes of the strips as "tiffinfo -d" prints them: lines of two-digit hex numbers.
std::string DumpedBytes(const std::string& dump) {
  std::string bytes;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, row;
    bool hex = !line.empty() && line[0] == ' ';
    while (hex && words >> word) {
      hex = word.size() == 2 && std::isxdigit(word[0]) && std::isxdigit(word[1]);
      if (hex) row.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
    }
    if (hex) bytes += row;
  }
  return bytes;
}

TEST_F(FilesEndToEndTest, TiffFoundWithTheSelectorIsBinarizedAndSavedAsOneBit) {
  std::filesystem::create_directory("images");
  WriteFile("images/pic.tif", PictureFile(256));
  WriteFile("notes.txt", "not an image");
  const std::string shotPath = (std::filesystem::current_path() / "selector.png").string();
  WriteFile("session.zus",
            "key Enter\n"                  // Загрузить: "../" and "images/" are listed
            "key Right\nkey Enter\n"       // into images/
            "shot " + shotPath + "\n"  // the selector works in images/ now
            "key Enter\n"                  // pic.tif
            "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"  // Бинаризация
            "key Enter\n"                  // the threshold as it stands: 127
            "key Up\nkey Up\nkey Up\nkey Enter\n"  // Сохранить
            "type bin\nkey Enter\n"        // bin.tif
            "key Esc\nkey Enter\n");       // leave
  ASSERT_EQ(RunZu("--script session.zus"), 0) << ReadFile("stderr.txt");

  ShowShot("selector.png");
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextAt(167, 150, 7, HighlightColor), "pic.tif");
  EXPECT_EQ(TextAt(271, 150, 3, TextColor), "../");

  const std::string info = Output("tiffinfo bin.tif");
  EXPECT_NE(info.find("Image Width: 256 Image Length: 256"), std::string::npos) << info;
  EXPECT_NE(info.find("Bits/Sample: 1"), std::string::npos) << info;
  std::string expected;
  for (int y = 0; y < 256; ++y)
    for (int byte = 0; byte < 32; ++byte) {
      uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        if (Picture(8 * byte + i, y) >= 127) bits |= static_cast<uint8_t>(0x80 >> i);
      expected.push_back(static_cast<char>(bits));
    }
  EXPECT_TRUE(DumpedBytes(Output("tiffinfo -d bin.tif")) == expected);
}

TEST_F(FilesEndToEndTest, TiffNamedAtStartUpIsLoaded) {
  WriteFile("pic.tif", PictureFile(200));
  WriteFile("look.zus", "shot start.png\nkey Esc\nkey Enter\n");
  ASSERT_EQ(RunZu("--script look.zus pic.tif"), 0) << ReadFile("stderr.txt");
  ShowShot("start.png");
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextAt(606, 8, 3, TextColor), "200");
  EXPECT_EQ(TextAt(606, 24, 3, TextColor), "200");
}

}  // namespace
}  // namespace zu::test
