// CP866 file names at the host file system.
#include <cstdio>
#include <cstring>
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

// A name that CP866 cannot show reaches the program with "?" for what it lacks.
TEST_F(Files, NamesWithQuestionMarksFindTheFilesTheyStandFor) {
  std::filesystem::create_directory("日本");
  for (const char* name : {"日本.tif", "日本/снимок.tif", "ü.tif", "ö.tif", "a?.tif"})
    WriteFile(name, name);
  const std::string absolute = std::filesystem::current_path().string();
  struct Case {
    std::string shown, host;
  };
  const Case cases[] = {
      {"??.tif", "日本.tif"},
      {"\?\?/снимок.tif"_cp, "日本/снимок.tif"},
      {ProgramPath(absolute) + "/??.tif", absolute + "/日本.tif"},
      {"?.tif", "ö.tif"},    // of several alike, the first in byte order
      {"a?.tif", "a?.tif"},  // the plain name exists
      {"b?.tif", "b?.tif"},  // nothing matches: the plain name
      {"\?\?/?.tif", "\?\?/?.tif"},  // the directory is found, its file is not
  };
  for (const Case& c : cases) EXPECT_EQ(ExistingHostPath(c.shown.c_str()), c.host) << c.host;

  EXPECT_EQ(OpenFile("??.tif", "rb"), nullptr);
  FILE* file = OpenExistingFile("??.tif", "rb");
  ASSERT_NE(file, nullptr);
  char bytes[16] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), std::strlen("日本.tif"));
  std::fclose(file);
  EXPECT_STREQ(bytes, "日本.tif");
}

}  // namespace
}  // namespace zu::test
