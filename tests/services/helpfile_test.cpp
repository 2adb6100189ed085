// The help file the program ships: built from its source, a topic for every number the
// program asks for, and every topic small enough to be shown whole.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "services/help.h"
#include "zu_test.h"

namespace zu {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Asset(const std::string& name) { return Slurp(std::string(ZU_SOURCE_DIR) + "/assets/" + name); }

TEST(HelpFileTest, IsItsSourceInCodePage866WithCrLf) {
  std::istringstream source(Asset("zu.hlp.txt"));
  std::string expected, line;
  while (std::getline(source, line)) {
    std::string converted = Utf8ToCp866(line, 0);
    EXPECT_EQ(Cp866ToUtf8(converted), line) << "not in code page 866";
    expected += converted + "\r\n";
  }
  std::string shipped = Asset("zu.hlp");
  ASSERT_FALSE(shipped.empty());
  EXPECT_TRUE(shipped == expected) << "run scripts/make-help.sh after editing assets/zu.hlp.txt";
}

class ShippedHelpTest : public test::PlatformTest {};

// The temporary current directory has no zu.hlp: the installed one is found.
TEST_F(ShippedHelpTest, HasATopicForEveryNumberTheProgramShows) {
  LoadHelpIndex("zu.hlp");
  std::vector<int> topics;
  for (int t = 0; t <= 7; ++t) topics.push_back(t);
  for (int t = 10; t <= 16; ++t) topics.push_back(t);
  for (int t : {30, 33, 34, 35, 37, 39, 43, 44, 45, 46, 47, 48, 49, 120, 121, 127}) topics.push_back(t);
  for (int t = 60; t <= 68; ++t) topics.push_back(t);
  for (int t = 80; t <= 98; ++t) topics.push_back(t);
  for (int t : topics) {
    EXPECT_GE(HelpOffsets[t], 0) << "topic " << t;
    EXPECT_GT(HelpLengths[t], 8) << "topic " << t;
  }
}

// At most 29 line breaks and lines short enough that the centred panel stays inside the
// screen; no empty lines, which would only make the panel taller.
TEST_F(ShippedHelpTest, EveryTopicFitsTheViewer) {
  LoadHelpIndex("zu.hlp");
  std::string file = Asset("zu.hlp");
  for (int t = 0; t < 256; ++t) {
    if (HelpOffsets[t] < 0) continue;
    std::string text = file.substr(HelpOffsets[t], HelpLengths[t]);
    ASSERT_EQ(text.substr(0, 1), "\n") << "topic " << t;
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << "topic " << t;
    std::istringstream lines(text.substr(1, text.size() - 3));
    int count = 0;
    for (std::string line; std::getline(lines, line, '\n');) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ++count;
      EXPECT_FALSE(line.empty()) << "topic " << t << " line " << count;
      EXPECT_LE(line.size(), 76u) << "topic " << t << ": " << Cp866ToUtf8(line);
    }
    EXPECT_LE(count + 1, 29) << "topic " << t;
  }
}

}  // namespace
}  // namespace zu
