// The zu executable: picks the backend from its own options, then runs the program.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "platform/backend.h"
#include "platform/font.h"
#include "platform/headless/headless_backend.h"
#include "import/importer.h"
#include "objects/measurements.h"
#include "platform/headless/screenshot.h"
#include "platform/newfiles.h"
#include "shell/frameargument.h"
#include "shell/startup.h"
#ifdef ZU_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

namespace {

// BadUsage prints this after its error line on standard error, and --help prints it on standard
// output ahead of kHelp.
constexpr const char* kUsage =
    "usage: zu [--headless] [--script FILE] [--screenshot FILE] [--idle-ms N] [--scale N]\n"
    "          [--measurements FILE.csv] [--require-image] [--help] [program arguments]\n"
    "       zu --import IN OUT.tif\n"
    "       zu --batch SCRIPT --measurements ALL.csv [--jobs N] [--idle-ms N] IMAGE...\n";

// Opens with an empty line because main prints it straight after kUsage. Its limits and defaults
// are written out by hand, so a change to the idle time in Options, to a range in ParseOptions or
// to an exit status has to be made here too.
constexpr const char* kHelp =
    "\n"
    "Starts the image processing laboratory in a window, or headless with the screen in memory.\n"
    "\n"
    "  --headless         no window: virtual clock, input from the script, screen to PNG files\n"
    "  --script FILE      headless input, one event a line (implies --headless):\n"
    "                       key NAME      Enter Esc Tab Backspace Space Up Down Left Right Home\n"
    "                                     End PgUp PgDn Ins Del F1…F10 Ctrl+F1…Ctrl+F9\n"
    "                                     Ctrl+Left Ctrl+Right Ctrl+PgUp Ctrl+PgDn\n"
    "                       type TEXT     typed character by character (code page 866)\n"
    "                       mouse DX DY   motion in mickeys\n"
    "                       press|release|click left|right|middle|both\n"
    "                       wait MS       virtual time passes with no input\n"
    "                       shot FILE     the screen as an 8-bit indexed PNG, once the\n"
    "                                     program is idle after the previous event\n"
    "                     \"#\" starts a comment (in a type line it is typed).\n"
    "  --screenshot FILE  headless: the screen as a PNG when the run ends\n"
    "  --idle-ms N        headless: the run ends after the program has waited N ms of virtual\n"
    "                     time for input that the script no longer has (default 10000); it\n"
    "                     ends at once when the program blocks on the keyboard, and also\n"
    "                     when the program takes no event of the script for N ms\n"
    "  --scale N          window: each screen pixel as N × N pixels, 1 to 8 (default: the\n"
    "                     largest that fits the display)\n"
    "  --measurements FILE.csv\n"
    "                     keep FILE.csv equal to the object buffer: a header row, then one\n"
    "                     row per object (image, object, state, the features as the object\n"
    "                     view shows them, the centroid in pixels); replaced whole at each\n"
    "                     change\n"
    "  --import IN OUT.tif\n"
    "                     convert any image libvips decodes (JPEG, PNG, WebP, TIFF …) into a\n"
    "                     TIFF file the program loads: upright, grey as the RGB grabber makes\n"
    "                     it, shrunk to fit 512 × 512, uncompressed; then exit (0, or 1 with\n"
    "                     the reason). Such a file named at start-up is converted the same way\n"
    "                     and loaded.\n"
    "  --require-image    a start-up image that cannot be loaded ends the run (status 1, with\n"
    "                     the reason) instead of a message over an empty frame\n"
    "  --batch SCRIPT --measurements ALL.csv [--jobs N] IMAGE...\n"
    "                     each image through the headless SCRIPT in a run of its own (named\n"
    "                     at start-up, converted when it must be), N runs side by side\n"
    "                     (default: one per processor), each in a private folder with copies\n"
    "                     of this folder's zu.prm, zu.prx, macros and zu.hlp; then ALL.csv,\n"
    "                     written whole: a path column, then the measurements' columns, the\n"
    "                     images in the order named. Progress on standard error; an image\n"
    "                     that fails is told with its reason and the others go on (exit 1)\n"
    "  --help             this text\n"
    "\n"
    "Program arguments (a frame: a shared-memory segment identifier or an image file; then\n"
    "/NS /NN /NC with an optional C, /RGB with an optional C) go to the program; \"--\" ends\n"
    "the options.\n"
    "\n"
    "Exit status: the program's own when it leaves (0), 1 when it cannot start (no font, no\n"
    "graphics mode) or an import fails, 2 for bad options, scripts or shots, 3 when a headless\n"
    "run ran out of input. The files the options name to write are checked before the run\n"
    "starts (their folder must exist and be writable): one that cannot be written is a bad\n"
    "option (for --import, a failed import).\n"
    "Environment: ZU_FONT (the 8 × 8 font file), ZU_FARHEAP (far heap budget in bytes),\n"
    "ZU_CAMERA and ZU_RGB_CAMERA (the camera's and the RGB grabber's GStreamer source, as\n"
    "gst-launch describes it; empty: no camera), ZU_IPX=off (no IPX driver: no network camera),\n"
    "ZU_IPX_BROADCAST (the IPv4 address the network camera's broadcasts go to, default\n"
    "255.255.255.255),\n"
    "ZU_CAMERA_STATION (a network client asks the camera station at this IPv4 address, or\n"
    "IPX node such as 0a:c9:00:02:00:00, and takes frames from it alone, instead of from the\n"
    "first station to answer its broadcast; a value that names no one station is told on\n"
    "standard error and leaves the station without its network role),\n"
    "ZU_IPX_SERVER (HOST[:PORT] of an IPX tunnel server, port 213 unless given, to carry the\n"
    "network camera through instead of the local network).\n";

// An empty string means the option was not given. That is unambiguous because ParseOptions refuses
// an empty value.
struct Options {
  bool headless = false;
  bool help = false;
  std::string script, screenshot, measurements;
  bool import = false, requireImage = false;
  std::string batch;
  // Zero cannot be typed, as --jobs starts at 1, so main can tell from it that the option is
  // absent. RunBatch turns it into the processor count.
  unsigned long jobs = 0;  // one per processor
  std::string importIn, importOut;
  unsigned long idleMs = 10000;
  unsigned long scale = 0;  // the largest that fits the display
  // Pointers to the strings of argv itself, not copies. ParseOptions closes the list with a null,
  // so it is one longer than the count of arguments.
  std::vector<char*> programArguments;  // the program name first
};

// Also keeps the cast to int in Batch from changing the value.
constexpr unsigned long kMostJobs = 1024;

// Never returns, so callers such as Number carry on below it knowing that their check held.
[[noreturn]] void BadUsage(const std::string& what) {
  std::fprintf(stderr, "zu: %s\n%s", what.c_str(), kUsage);
  std::exit(2);
}

unsigned long Number(const char* option, const char* text, unsigned long low, unsigned long high) {
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success, so an earlier error would
  // otherwise be taken for this one.
  errno = 0;
  unsigned long value = std::strtoul(text, &end, 10);
  // The first character must be a digit because strtoul itself skips blanks and takes a sign: "-1"
  // would come back as a huge number. "12x" fails since the parse stops at x, and a number too
  // long for the type fails through errno.
  if (*text < '0' || *text > '9' || *end != 0 || errno != 0 || value < low || value > high)
    BadUsage(std::string(option) + " needs a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not \"" + text + "\"");
  return value;
}

// Goes through argv once and ends the program at the first bad option. Which options may stand
// together is left to main and Batch, which see them all.
Options ParseOptions(int argc, char** argv) {
  Options options;
  options.programArguments.push_back(argv[0]);
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Options and program arguments may be mixed in any order. /NS and the like need no "--"
    // before them, since they do not begin with a dash; an empty argument is passed on as it is.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      options.programArguments.push_back(argv[i]);
      continue;
    }
    // A value that is itself an option is one the user forgot: taking it as a file name would
    // run without what it asked for.
    auto value = [&]() -> const char* {
      // The count is tested first, so that the text of a missing argument is never read.
      if (i + 1 >= argc || argv[i + 1][0] == 0) BadUsage(arg + " needs a value");
      // Two dashes are needed for the refusal: a value such as "-5" passes here, and Number then
      // refuses it where a number is wanted.
      if (std::strncmp(argv[i + 1], "--", 2) == 0)
        BadUsage(arg + " needs a value, not the option \"" + argv[i + 1] +
                 "\" (a file of that name can be given as ./" + argv[i + 1] + ")");
      // Moves the loop's own index, so the value is not looked at again as an argument.
      return argv[++i];
    };
    if (arg == "--") optionsEnded = true;
    else if (arg == "--headless") options.headless = true;
    else if (arg == "--help") options.help = true;
    else if (arg == "--script") options.script = value();
    else if (arg == "--screenshot") options.screenshot = value();
    else if (arg == "--idle-ms") options.idleMs = Number("--idle-ms", value(), 0, UINT32_MAX);
    else if (arg == "--scale") options.scale = Number("--scale", value(), 1, 8);
    else if (arg == "--measurements") options.measurements = value();
    else if (arg == "--require-image") options.requireImage = true;
    else if (arg == "--batch") options.batch = value();
    else if (arg == "--jobs") options.jobs = Number("--jobs", value(), 1, kMostJobs);
    else if (arg == "--import") {
      options.import = true;
      // The order of these two calls matters, as each takes the next argument: "--import a.jpg
      // b.tif" gives a.jpg to importIn, then b.tif to importOut.
      options.importIn = value();
      options.importOut = value();
    }
    else BadUsage("unknown option \"" + arg + "\"");
  }
  // The list ends as argv does. For "zu a.tif" it holds zu, a.tif and null: size 3, from which
  // main passes a count of 2.
  options.programArguments.push_back(nullptr);
  // Done after the loop, so it holds wherever --script stood on the command line.
  if (!options.script.empty()) options.headless = true;
  return options;
}

// A file the run is to write is checked before the run starts: told later, on standard error
// at every change, a window user would never see it, and the work would be done for nothing.
void CheckOutput(const char* option, const std::string& path, int status) {
  std::string why;
  // An option that was not given has an empty path and passes.
  if (path.empty() || zu::CanReplaceHostFile(path, why)) return;
  std::fprintf(stderr, "zu: %s %s cannot be written: %s\n", option, path.c_str(), why.c_str());
  // The caller picks the status: 2 for a bad option, 1 for an import.
  std::exit(status);
}

// Kept outside the functions because the handler for exhausted input takes no arguments.
// StartHeadless sets it before it registers that handler.
std::string screenshotPath;

// The --screenshot of a headless run; a picture that cannot be written fails the run.
void WriteScreenshot() {
  std::string error;
  if (screenshotPath.empty() || zu::headless::WriteScreenPng(screenshotPath, error)) return;
  std::fprintf(stderr, "zu: %s\n", error.c_str());
  // This status replaces the one the run would have ended with, be it the program's own or that of
  // exhausted input.
  std::exit(2);
}

// Ends the process from inside ProgramMain, so the code after that call in main is not reached and
// the screenshot has to be written here. RunBatch recognises the status and reports that the
// script ran out.
void EndExhaustedRun() {
  WriteScreenshot();
  std::exit(zu::headless::kInputExhaustedStatus);
}

// Serves both a run asked to be headless and one whose window could not be opened; the latter has
// no script, as --script rules out trying for a window.
void StartHeadless(const Options& options) {
  if (!options.script.empty()) {
    zu::headless::Script script;
    std::string error;
    // The script is read whole before the program starts, so a mistake in its last line ends the
    // run before its first event is played.
    if (!zu::headless::ReadScript(options.script, script, error)) {
      std::fprintf(stderr, "zu: %s\n", error.c_str());
      std::exit(2);
    }
    zu::headless::QueueScript(std::move(script));
  }
  screenshotPath = options.screenshot;
  // The cast loses nothing: ParseOptions takes no more than UINT32_MAX.
  zu::headless::SetIdleMs(static_cast<uint32_t>(options.idleMs));
  zu::headless::SetInputExhaustedHandler(EndExhaustedRun);
  zu::headless::Install();
}

// A variable that is set but empty counts as not set. Only the build with SDL calls this.
[[maybe_unused]] bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != 0;
}

// Continues the sentence of each message in OpenWindow, hence the comma at its start and the line
// break at its end. Its last words hold because main calls StartHeadless when OpenWindow returns
// null.
constexpr const char* kNoWindowHint =
    ", so no window:\n"
    "    for one, start zu in a desktop session or over ssh -X; for a scripted run, give it its\n"
    "    input with --script FILE (the format in zu --help). Now running headless, no input.\n";

// The window, when this build has one and a display can be opened.
std::unique_ptr<zu::Backend> OpenWindow([[maybe_unused]] const Options& options) {
#ifdef ZU_HAVE_SDL
  // SDL would otherwise settle for a video driver that shows nothing to anyone.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "zu: found no display (DISPLAY and WAYLAND_DISPLAY are not set)%s",
                 kNoWindowHint);
    return nullptr;
  }
  // A scale of 0 means that none was given.
  std::unique_ptr<zu::Backend> window = zu::MakeSdlBackend(static_cast<int>(options.scale));
  if (window == nullptr) std::fprintf(stderr, "zu: no display can be opened%s", kNoWindowHint);
  return window;
#else
  std::fprintf(stderr, "zu: this build has no window backend%s", kNoWindowHint);
  return nullptr;
#endif
}

// --batch: what one run of the batch takes, checked before any run starts.
int Batch(const Options& options) {
  if (options.measurements.empty()) BadUsage("--batch needs --measurements ALL.csv");
  // --headless and --require-image are let through, as RunArguments gives both to each run anyway.
  if (!options.script.empty() || !options.screenshot.empty() || options.import ||
      options.scale != 0)
    BadUsage("--batch takes --measurements, --jobs and --idle-ms, not --script, --screenshot, "
             "--import or --scale");
  // Leaves out the program name in front and the null behind, from which no string can be made.
  // With zu, a.png, b.png and null in the list, two images remain.
  std::vector<std::string> images(options.programArguments.begin() + 1,
                                  options.programArguments.end() - 1);
  if (images.empty()) BadUsage("--batch needs at least one image");
  // RunBatch writes this file only after the last run, so a path that cannot be written would cost
  // the whole batch.
  CheckOutput("--measurements", options.measurements, 2);
  // The values follow the order of the fields in Request. The first two are both strings, so
  // swapping those fields there would still compile and exchange script and output.
  return zu::batch::RunBatch({options.batch, options.measurements, std::move(images),
                              static_cast<int>(options.jobs), options.idleMs});
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  // Comes before the checks on combinations, so --help works beside any of them, though an unknown
  // option has already ended the program.
  if (options.help) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (!options.batch.empty()) return Batch(options);
  if (options.jobs != 0) BadUsage("--jobs is for --batch");
  // An import needs neither backend nor font, so it is finished before either is set up.
  if (options.import) {
    CheckOutput("--import", options.importOut, 1);  // as a failed import ends
    return zu::import::ImportCommand(options.importIn, options.importOut);
  }
  CheckOutput("--measurements", options.measurements, 2);
  CheckOutput("--screenshot", options.screenshot, 2);
  // Null stands for a headless run from here on, whether asked for or fallen back to. SetBackend
  // is given a bare pointer, so this owner must live until ProgramMain has returned.
  std::unique_ptr<zu::Backend> window = options.headless ? nullptr : OpenWindow(options);
  if (window != nullptr) zu::SetBackend(window.get());
  else StartHeadless(options);

  // The 8 × 8 font belongs to the machine, like the backend: read before the program draws
  // anything, and without it there is nothing to show.
  std::string error;
  if (!zu::LoadFont(zu::DefaultFontPath(), error)) {
    std::fprintf(stderr, "zu: %s\n", error.c_str());
    return 1;
  }
  zu::KeepMeasurementsIn(options.measurements);
  // Only the function is handed over here; the decoder library is opened when it is first called.
  zu::SetImageConverter(zu::import::ImportStartUpPicture);
  if (options.requireImage) zu::RequireImageArgument();
  // The closing null is in the list but not in the count.
  int status = zu::ProgramMain(static_cast<int>(options.programArguments.size()) - 1,
                               options.programArguments.data());
  if (window == nullptr) {
    // Unused events are only reported; the exit status stays the program's own.
    if (zu::headless::EventsPending())
      std::fprintf(stderr, "zu: the program ended before the script was used up (next: %s)\n",
                   zu::headless::NextEventWhere().c_str());
    // For a program that left by itself; a run out of input has written its picture in
    // EndExhaustedRun.
    WriteScreenshot();
  }
  return status;
}
