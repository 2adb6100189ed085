// Writes the seed corpora of the fuzz targets other than ReadTiff's, one directory each below
// the directory given: small inputs that take each target through the ways its input can go.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Seed {
  const char* target;
  const char* name;
  std::string bytes;
};

// The length is a single byte, so a run may hold at most 255 bytes; 256 would be announced as 0
// and its bytes read as the next part.
std::string Counted(const std::string& bytes) { return std::string(1, char(bytes.size())) + bytes; }

// Goes through Counted, so its 152 bytes must not grow past 255; kLimits ends its input and
// carries no length. Both stay above kSeeds because globals of one file are initialised in order
// of definition.
const std::string kParams =
    "Scale 1\nShiftX 0\nShiftY 0\nDirect 0\nEqlSpd 1\nEqlRgn 0\nMinObj 8\nBgrLvl 128\n"
    "TblWid 80\nTblPrs 3\nHstDim 15\nArHst 0\nHstFct 10\nThrOfs 0\nObjNmb 500\nBufNmb 1000\n";
const std::string kLimits =
    "BorderMax 8\nXcentrMin -1e+06\nXcentrMax 1e+06\nYcentrMin -1e+06\nYcentrMax 1e+06\n"
    "AreaMin 0\nAreaMax 1e+09\nPerimMin 0\nPerimMax 1e+06\nAngleMin 0\nAngleMax 180\n"
    "SmallMin 0\nSmallMax 1e+06\nLargeMin 0\nLargeMax 1e+06\nKFormMin 1\nKFormMax 100\n"
    "LdivSMin 0\nLdivSMax 100\n";

std::string HelpTopics(int lines) {
  std::string file = "#1\r\nFirst topic\r\n";
  for (int i = 0; i < lines; ++i) file += "line " + std::to_string(i) + " of a long topic\r\n";
  return file + "#2\r\n\x8F\xE0\xA8\xAC\xA5\xE0\r\n#127\r\nlast\r\n";
}

// Seven macros for F3 … F9, then the one F2 replays.
std::string Macros(const std::vector<std::string>& others, const std::string& first) {
  std::string input;
  // A macro not given still takes its place as a zero length byte: {"y"} gives 01 79 and six
  // zeros, so that first begins where the fuzzer expects the rest.
  for (std::size_t i = 0; i < 7; ++i) input += Counted(i < others.size() ? others[i] : "");
  return input + first;
}

// Blocks of the swap file, damage to them, and a shape for the fill.
std::string Swap(uint8_t capacity, uint8_t blocks, const std::string& damage, uint8_t stack,
                 const std::string& shape) {
  // The target adds 1 to each byte after a remainder, so 16 and 3 are stored as 15 and 2; capacity
  // is 1 to 64, blocks 1 to 8, stack 1 to 16. With parentheses instead of braces this would be a
  // count and a character.
  std::string input{char(capacity - 1), char(blocks - 1)};
  for (int i = 0; i < capacity * blocks; ++i) input += "\x01\x20\xFF\xE0"[i % 4];
  return input + Counted(damage) + char(stack - 1) + shape;
}

// Each row takes 4 bytes, lowest bit leftmost, as the target unpacks them: x 0 of row 1 is bit 0
// of byte 4. A side above 32 would spill into the next row.
std::string Square(int side) {
  std::string bits(128, '\0');
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) bits[(y * 32 + x) / 8] |= char(1 << ((y * 32 + x) % 8));
  return bits;
}

// Literals with a zero byte inside need the s suffix, or they end at that byte. In "changed" the
// damage turns byte 3 from E0 to 77 but writes to byte 9 the 20 it already holds, so block 1 comes
// back and block 0 is refused. In "short" offset 255 cuts the 32 bytes to 12, and the last block,
// taken first, is refused.
const std::vector<Seed> kSeeds = {
    {"help", "topic-one", "\x01"s + Counted("") + HelpTopics(2)},
    {"help", "paged", "\x01"s + Counted("\0Q\0Q\0I\0G\0O"s) + HelpTopics(60)},
    {"help", "cp866-topic", "\x02"s + Counted("") + HelpTopics(0)},
    {"help", "missing-topic", "\x09"s + Counted("") + HelpTopics(0)},
    {"settings", "defaults", Counted(kParams) + kLimits},
    {"settings", "numbers", Counted("Scale 0x10\nShiftX 010\nShiftY nan\nDirect 1e99\n") +
                                "BorderMax 99999\nXcentrMin -\n"},
    {"macro", "keys", Macros({}, "ab\0H\r"s)},
    {"macro", "chain", Macros({"x\0="s, "y"}, "a\0=b"s)},
    {"macro", "zeros", Macros({}, "\0\0\0H\0"s)},
    {"macro", "long", Macros({}, std::string(2100, 'm'))},
    {"script", "every-event",
     "# a tour\nkey Enter\nkey Ctrl+F2\ntype \xD0\x9F\xD1\x80\xD0\xB8 #x\nmouse 10 -5\n"
     "press left\nrelease left\nclick both\nwait 100\nshot a.png\n"},
    {"script", "faults", "key Return\nwait soon\nmouse 1\n"},
    {"swapfile", "intact", Swap(16, 3, "", 4, Square(6))},
    {"swapfile", "changed", Swap(8, 2, "\x03\x77\x09\x20", 1, Square(12))},
    {"swapfile", "short", Swap(8, 4, "\xFF\x0C", 3, Square(3))},
    {"cmdline", "none", ""},
    {"cmdline", "segment", "12345"},
    {"cmdline", "image-and-switches", "pic.tif\0/NNC\0/RGBC"s},
    {"cmdline", "numbers", "0x7fffffff\0/NS"s},
    {"cmdline", "switch-out-of-place", "/RGB\0/NC"s},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: input_seeds DIRECTORY\n");
    return 2;
  }
  for (const Seed& seed : kSeeds) {
    const std::string directory = std::string(argv[1]) + "/" + seed.target;
    // The result is ignored because seeds of one target share a directory and later calls find it
    // there; if it is missing for another reason, the stream below fails to open.
    mkdir(directory.c_str(), 0755);
    std::ofstream out(directory + "/" + seed.name, std::ios::binary);
    out << seed.bytes;
    if (!out) {
      std::fprintf(stderr, "input_seeds: cannot write %s into %s\n", seed.name, directory.c_str());
      return 1;
    }
  }
  return 0;
}
