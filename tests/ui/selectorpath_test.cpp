// The selector's patterns matched without regard to case, and path lines split at slash and dot.
#include "ui/selectorpath.h"

#include <gtest/gtest.h>

namespace zu {
namespace {

TEST(SelectorPathTest, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The pattern must cover the whole name; a star may stand for nothing, a question mark stands
  // for one character. For abcabd against *abd the first ab is followed by c, so the star has to
  // stretch to the second ab. In CP866 П and п lie 0x20 apart but Я and я 0x50, so both pairs are
  // tried.
  for (const Case& c : {
           Case{"C.TIF", "*.tif", true},      Case{"a.tif", "*.tif", true},
           Case{"a.tiff", "*.tif", false},    Case{"a.tif.bak", "*.tif", false},
           Case{"b12.tif", "b*.tif", true},   Case{"ab.tif", "b*.tif", false},
           Case{"b.tif", "?.tif", true},      Case{"bb.tif", "?.tif", false},
           Case{"abcabd", "*abd", true},      Case{"abcab", "*ab*d", false},
           Case{"README", "*", true},         Case{"", "*", true},
           Case{"x.tif", "x.tif", true},      Case{"\x8f\x9f.tif", "\xaf\xef.tif", true},  // ПЯ, пя
           Case{"\xf0\xf2\xf4\xf6", "\xf1\xf3\xf5\xf7", true},  // ЁЄЇЎ, ёєїў
           Case{"\xf1", "\xf2", false},
       })
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// The three parts joined give the line back: the directory keeps its slash and the extension its
// dot. A dot before the last slash does not count, so my.dir/x has no extension.
TEST(SelectorPathTest, PathLineSplitsAtTheLastSlashAndTheLastDot) {
  struct Case {
    const char* line;
    const char *dir, *name, *ext;
  };
  for (const Case& c : {
           Case{"/tmp/a/*.tif", "/tmp/a/", "*", ".tif"}, Case{"../", "../", "", ""},
           Case{"my.dir/x", "my.dir/", "x", ""},       Case{"b*.tar.gz", "", "b*.tar", ".gz"},
           Case{"/", "/", "", ""},
       }) {
    const PathParts parts = SplitPath(c.line);
    EXPECT_EQ(parts.dir, c.dir) << c.line;
    EXPECT_EQ(parts.name, c.name) << c.line;
    EXPECT_EQ(parts.ext, c.ext) << c.line;
  }
}

}  // namespace
}  // namespace zu
