// The measurements file: the object data as CSV after every change, replaced whole.
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "objects/features.h"
#include "objects/limits.h"
#include "objects/measurements.h"
#include "objects/objectbuffer.h"
#include "objects/objectdata.h"
#include "objview_fixture.h"
#include "services/settings.h"

namespace zu::test::objview {
namespace {

using MeasurementsTest = ObjectTablesTest;

// Image number, object number and state of every object row.
std::vector<std::string> Objects(const std::string& path) {
  std::vector<std::string> objects;
  auto rows = ReadCsv(path);
  for (size_t i = 1; i < rows.size(); ++i)
    objects.push_back(rows[i][0] + " " + rows[i][1] + " " + rows[i][2]);
  return objects;
}

// A new image with objects of these large axes; objects with a border count of 9 are rejected.
void MeasureImage(std::initializer_list<std::pair<float, int16_t>> objects) {
  ImageCount += 1;
  for (auto [large, border] : objects) AddTableObject({10, 20, 30, 22, 0.5f, 4, large}, border);
  ApplyLimits();
}

TEST_F(MeasurementsTest, HeaderNamesEveryColumnAndItsUnit) {
  KeepMeasurementsIn("m.csv");
  MeasureImage({{5, 0}});
  EXPECT_EQ(ReadCsv("m.csv")[0],
            (std::vector<std::string>{"image", "object", "state", "X_centr [world]",
                                      "Y_centr [world]", "Area [world^2]", "Perimtr [world]",
                                      "Radius [world]", "KForm [1]", "Direct [degrees]",
                                      "MinAxis [world]", "MaxAxis [world]", "X_pixel [pixel]",
                                      "Y_pixel [pixel]"}));
}

TEST_F(MeasurementsTest, RowsHoldWhatTheViewShowsInTheUnitsOfTheSettings) {
  Scale = 2;
  Direct = 0.25f;
  KeepMeasurementsIn("m.csv");
  AddTableObject({24.5f, 485.5f, 100, 39.14f, 2.35f, 13.73f, 9.49f});
  ApplyLimits();
  auto rows = ReadCsv("m.csv");
  ASSERT_EQ(rows.size(), 2u);
  float shown[kFeatureCount];
  ViewFeatures(0, shown);
  for (int f = 0; f < kFeatureCount; ++f)
    EXPECT_EQ(std::stof(rows[1][3 + f]), shown[f]) << FeatureNames[f];
  EXPECT_EQ(std::stof(rows[1][12]), 24.5f);
  EXPECT_EQ(std::stof(rows[1][13]), 485.5f);
}

TEST_F(MeasurementsTest, FileFollowsImagesRejectionsAndDeletion) {
  BorderMax = 8;
  KeepMeasurementsIn("m.csv");
  MeasureImage({{5, 0}, {6, 9}, {7, 0}});
  // The rejected object has no row: the file holds what the buffer holds.
  EXPECT_EQ(Objects("m.csv"), (std::vector<std::string>{"1 1 accepted", "1 3 accepted"}));

  // The next image: the last one's accepted objects are kept.
  ResetObjectBuffer();
  EXPECT_EQ(Objects("m.csv"), (std::vector<std::string>{"1 1 accepted", "1 3 accepted"}));
  const std::string afterFirst = ReadFile("m.csv");
  MeasureImage({{8, 0}, {9, 0}});
  EXPECT_EQ(Objects("m.csv"), (std::vector<std::string>{"1 1 accepted", "1 3 accepted",
                                                        "2 1 accepted", "2 2 accepted"}));

  Type({"Enter"});  // "Последние"
  DeleteObjects();
  EXPECT_EQ(ReadFile("m.csv"), afterFirst);

  DeleteObjects();  // nothing of the last image is left: the whole buffer goes, unasked
  EXPECT_EQ(ReadCsv("m.csv").size(), 1u);
}

TEST_F(MeasurementsTest, AcceptedObjectsWithoutRoomHaveNoRow) {
  BufNmb = 2;
  KeepMeasurementsIn("m.csv");
  MeasureImage({{5, 0}});
  ResetObjectBuffer();
  QueueKey("Enter");  // "Buffer is filled"
  MeasureImage({{6, 0}, {7, 0}, {8, 0}});
  EXPECT_EQ(Objects("m.csv"), (std::vector<std::string>{"1 1 accepted", "2 1 accepted"}));
}

// A tmpfs of four pages: the first file fits, and a filler then takes the rest.
class FullDiskTest : public MeasurementsTest {
 protected:
  void SetUp() override {
    MeasurementsTest::SetUp();
    std::filesystem::create_directory("disk");
    if (geteuid() != 0 || mount("tmpfs", "disk", "tmpfs", 0, "size=16k") != 0)
      GTEST_SKIP() << "a small file system needs root and mount";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount2((*folder / "disk").c_str(), MNT_DETACH);
    MeasurementsTest::TearDown();
  }
  bool mounted = false;
};

TEST_F(FullDiskTest, LeavesThePreviousFileWhole) {
  KeepMeasurementsIn("disk/m.csv");
  MeasureImage({{5, 0}});
  const std::string before = ReadFile("disk/m.csv");
  ASSERT_EQ(ReadCsv("disk/m.csv").size(), 2u);

  FILE* filler = std::fopen("disk/filler", "w");
  ASSERT_NE(filler, nullptr);
  const std::string block(512, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  std::fclose(filler);

  testing::internal::CaptureStderr();
  MeasureImage({{6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile("disk/m.csv"), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("disk"))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "m.csv"}));  // no new file left behind
  EXPECT_NE(said.find("disk/m.csv is left as it was"), std::string::npos) << said;
}

}  // namespace
}  // namespace zu::test::objview
