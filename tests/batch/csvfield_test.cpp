// The image paths of the joined measurements file as spreadsheets read them back.
#include <gtest/gtest.h>

#include "batch/batch.h"

namespace zu::batch {
namespace {

TEST(CsvField, OnlyPathsThatWouldSplitTheRowAreQuoted) {
  const struct {
    const char* path;
    const char* field;
  } cases[] = {
      {"images/cell 1.tif", "images/cell 1.tif"},
      {"a,b.tif", "\"a,b.tif\""},
      {"say \"cheese\".jpg", "\"say \"\"cheese\"\".jpg\""},
      {"two\nlines.png", "\"two\nlines.png\""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.path), c.field) << c.path;
}

}  // namespace
}  // namespace zu::batch
