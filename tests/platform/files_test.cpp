// CP866 file names at the host file system.
#include <filesystem>

#include "platform/cp866.h"
#include "platform/files.h"
#include "zu_test.h"

namespace zu::test {
namespace {

using Files = PlatformTest;

TEST_F(Files, Cp866NamesAreUtf8OnTheHost) {
  FILE* file = OpenFile("Снимок.tif"_cp, "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("II*", file);
  std::fclose(file);
  EXPECT_TRUE(std::filesystem::exists("Снимок.tif"));
  EXPECT_EQ(ReadFile("Снимок.tif"), "II*");
  EXPECT_EQ(ProgramPath("Снимок.tif"), std::string("Снимок.tif"_cp));
  EXPECT_EQ(ProgramPath("ünï.tif"), "?n?.tif");
  EXPECT_EQ(RemoveFile("Снимок.tif"_cp), 0);
  EXPECT_FALSE(std::filesystem::exists("Снимок.tif"));
  EXPECT_NE(RemoveFile("Снимок.tif"_cp), 0);
  EXPECT_EQ(OpenFile("нет.prm"_cp, "rb"), nullptr);
}

}  // namespace
}  // namespace zu::test
