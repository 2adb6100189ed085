// zu installed as a lab administrator installs it: into a prefix with cmake, and as a Debian
// package made with cpack from the same rules.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "sources/tiffformat.h"
#include "zu_test.h"

namespace zu::test {
namespace {

namespace fs = std::filesystem;

// Drives the build tree's installation and packaging through shell commands and judges them by
// exit status and captured text. InstallTest installs into a fresh prefix before each of its
// tests, which then run the installed program or check its manual page and desktop entry;
// PackageTest builds a package instead and inspects it. Both take the folder holding the binary as
// the root of the build tree, where the install and cpack settings are looked up.
const fs::path kBuildDir = fs::path(ZU_BINARY).parent_path();

struct Output {
  int status = -1;
  std::string text;  // standard output and standard error
};

// The pipe is read to its end before pclose, so a talkative command can finish writing. Status
// stays -1 when the pipe cannot be opened or the command dies by a signal. In "a && b" the
// redirections bind to b alone.
Output RunCommand(const std::string& command) {
  Output out;
  FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.text.append(chunk, n);
  const int raw = pclose(pipe);
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Whether a line of `text` holds `first` and, after it, `then`.
bool SomeLineHas(const std::string& text, const std::string& first, const std::string& then) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(first);
    if (at != std::string::npos && line.find(then, at + first.size()) != std::string::npos)
      return true;
  }
  return false;
}

class InstallTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    prefix = fs::current_path() / "prefix";
    const Output install = RunCommand("cmake --install " + kBuildDir.string() + " --prefix " + prefix.string());
    // A fatal failure in SetUp keeps the test body from running on a half-made prefix.
    ASSERT_EQ(install.status, 0) << install.text;
  }

  // The screen after F1 on the first menu item, of `binary` run in the folder `where`.
  static std::string HelpShot(const fs::path& binary, const std::string& where) {
    // Accepts a folder that already exists, so a caller can put a help file there first.
    fs::create_directories(where);
    WriteFile(where + "/help.zus", "key F1\nshot help.png\n");
    const Output run =
        RunCommand("cd " + where + " && " + binary.string() + " --headless --script help.zus --idle-ms 100");
    // The script never leaves the program, so the run ends with status 3 once input has run out.
    EXPECT_EQ(run.status, 3) << run.text;
    return ReadFile(where + "/help.png");
  }

  fs::path prefix;
};

// `binary` makes a PNG of its own screen and imports it, the loader's report of what it
// loaded in `loaded`. The import's exit status.
int ImportsItsOwnShot(const fs::path& binary, std::string& loaded) {
  WriteFile("shot.zus", "shot screen.png\nkey Esc\nkey Enter\n");
  const Output shot = RunCommand(binary.string() + " --headless --script shot.zus");
  EXPECT_EQ(shot.status, 0) << shot.text;
  const Output import =
      RunCommand("LD_DEBUG=files " + binary.string() + " --import screen.png screen.tif");
  loaded = import.text;
  EXPECT_EQ(ReadFile("screen.tif").size(), tiff::kHeaderBytes + 512u * 384u);
  return import.status;
}

// The photo decoder is found relative to the installed program, in the prefix's own folders.
TEST_F(InstallTest, InstalledProgramImportsWithTheInstalledDecoder) {
  std::string loaded;
  EXPECT_EQ(ImportsItsOwnShot(prefix / "bin/zu", loaded), 0) << loaded;
  EXPECT_TRUE(SomeLineHas(loaded, "file=" + prefix.string() + "/lib", "/zu/libzu-import.so "))
      << loaded;
}

// The installed program finds its help beside itself: the topic it shows is the installed
// file's, even where the checkout's help file could be reached.
TEST_F(InstallTest, InstalledProgramShowsItsOwnHelp) {
  for (const char* file : {"bin/zu", "share/zu/zu.hlp", "share/zu/spots.tif",
                           "share/man/man1/zu.1", "share/applications/zu.desktop",
                           "share/doc/zu/examples/tour-01-window.zus"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;

  const fs::path installed = prefix / "bin/zu";
  const std::string shown = HelpShot(installed, "nohelp");
  fs::create_directory("shipped");
  fs::copy_file(fs::path(ZU_SOURCE_DIR) / "assets/zu.hlp", "shipped/zu.hlp");
  // The reference shot comes from the built binary with the help file in its working folder;
  // "nohelp" holds none, so equal bytes mean the installed copy was read.
  EXPECT_TRUE(shown == HelpShot(ZU_BINARY, "shipped")) << "F1 did not show the shipped topic";

  const std::string otherHelp = "#0\r\nThe help file of this installation\r\n";
  WriteFile((prefix / "share/zu/zu.hlp").string(), otherHelp);
  fs::create_directory("other");
  WriteFile("other/zu.hlp", otherHelp);
  const std::string otherShown = HelpShot(installed, "nohelp2");
  EXPECT_TRUE(otherShown == HelpShot(ZU_BINARY, "other")) << "not the installed help file";
  // Rules out two runs that agree only because neither depends on the help file.
  EXPECT_FALSE(otherShown == shown);
}

TEST_F(InstallTest, ManualPageRendersEverySection) {
  const Output page = RunCommand("MANWIDTH=80 man -l " + (prefix / "share/man/man1/zu.1").string());
  ASSERT_EQ(page.status, 0) << page.text;
  for (const char* part : {"NAME", "SYNOPSIS", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS",
                           "EXAMPLES", "--measurements", "--import", "/NS", "/NC", "ZU_CAMERA",
                           "ZU_RGB_CAMERA", "ZU_IPX_BROADCAST", "30311", "30567", "zu.prm"})
    EXPECT_TRUE(Contains(page.text, part)) << part;
  // Formatter warnings are caught here because the captured text includes standard error.
  EXPECT_FALSE(Contains(page.text, "warning")) << page.text;
}

TEST_F(InstallTest, DesktopEntryIsValidAndInEducation) {
  const fs::path entry = prefix / "share/applications/zu.desktop";
  const Output check = RunCommand("desktop-file-validate " + entry.string());
  EXPECT_EQ(check.status, 0) << check.text;
  // The validator can print warnings and still exit with 0, so silence is required as well.
  EXPECT_EQ(check.text, "");
  const std::string text = ReadFile(entry.string());
  EXPECT_TRUE(Contains(text, "\nCategories=Education;")) << text;
  EXPECT_TRUE(Contains(text, "\nExec=sh -c \"cd && exec zu\"\n")) << text;
}

using PackageTest = PlatformTest;

TEST_F(PackageTest, HoldsTheProgramAndNamesItsDependencies) {
  const fs::path out = fs::current_path() / "package";
  const Output made = RunCommand("cpack -G DEB -B " + out.string() + " --config " +
                          (kBuildDir / "CPackConfig.cmake").string());
  ASSERT_EQ(made.status, 0) << made.text;
  const std::string deb = (out / "zu_1.0.0_amd64.deb").string();

  const Output files = RunCommand("dpkg-deb -c " + deb);
  EXPECT_EQ(files.status, 0) << files.text;
  for (const char* file : {"./usr/bin/zu", "./usr/share/zu/zu.hlp", "./usr/share/man/man1/zu.1",
                           "./usr/share/applications/zu.desktop"})
    EXPECT_TRUE(Contains(files.text, std::string(file) + "\n")) << file << "\n" << files.text;
  EXPECT_TRUE(SomeLineHas(files.text, " ./usr/lib", "/zu/libzu-import.so")) << files.text;

  // The package's own program, stripped as it ships, finds the package's decoder.
  const Output unpacked = RunCommand("dpkg-deb -x " + deb + " root");
  ASSERT_EQ(unpacked.status, 0) << unpacked.text;
  std::string loaded;
  EXPECT_EQ(ImportsItsOwnShot(fs::current_path() / "root/usr/bin/zu", loaded), 0) << loaded;
  EXPECT_TRUE(Contains(loaded, (fs::current_path() / "root/usr/lib/").string())) << loaded;

  const Output depends = RunCommand("dpkg-deb -f " + deb + " Depends");
  EXPECT_EQ(depends.status, 0) << depends.text;
  for (const char* package : {"console-data", "libvips42", "libsdl2-2.0-0", "libpng16-16", "zlib1g"})
    EXPECT_TRUE(Contains(depends.text, package)) << package << ": " << depends.text;

  const Output recommends = RunCommand("dpkg-deb -f " + deb + " Recommends");
  EXPECT_EQ(recommends.text, "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good\n");
  // The long description: every line its own, none begun by a list separator.
  const Output description = RunCommand("dpkg-deb -f " + deb + " Description");
  EXPECT_FALSE(Contains(description.text, "\n ;")) << description.text;
  EXPECT_TRUE(Contains(description.text, "\n One grey image of 512 x 512")) << description.text;
}

}  // namespace
}  // namespace zu::test
