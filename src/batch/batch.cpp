// A batch: each image through the script in a run of its own, at most `jobs` at a time, each in
// a private folder holding copies of the caller's settings, limits, macros and help, so that no
// run can change them for another or for the caller. The joined file is put together from the
// runs' own measurements files in the order the images were named, so it does not depend on
// which run ended first.
#include "batch/batch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "batch/progress.h"
#include "objects/measurements.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/newfiles.h"
#include "platform/processes.h"
#include "services/help.h"
#include "services/keys.h"
#include "services/settings.h"
#include "services/settings_files.h"

namespace zu::batch {

namespace fs = std::filesystem;

namespace {

// Each run keeps its measurements here, in its own folder.
constexpr const char* kRunMeasurements = "measurements.csv";
constexpr const char* kRunErrors = "stderr.txt";

struct Run {
  std::string image;  // as the caller named it, for the joined file and the messages
  fs::path folder;
  int process = -1;
  bool failed = false;
  std::string reason;
  std::string rows;   // the run's rows, each behind its image's path
  int objects = 0;
};

// The files of the working folder that decide what a run does, of those it holds.
std::vector<std::string> SharedFiles() {
  std::vector<std::string> names = {SettingsFileName(ParamTable), SettingsFileName(LimitTable),
                                    kHelpFile};
  for (int number = kFirstMacro; number <= kLastMacro; ++number) {
    char name[16];
    MacroName(number, name);
    names.push_back(name);
  }
  std::erase_if(names, [](const std::string& name) { return !fs::is_regular_file(name); });
  return names;
}

bool MakeBatchFolder(fs::path& root, std::string& why) {
  std::string reason;
  root = MakePrivateFolder("batch", reason);
  if (root.empty()) why = "no folder for the runs in " + reason;
  return !root.empty();
}

bool PrepareFolder(const fs::path& folder, const std::vector<std::string>& shared,
                   std::string& why) {
  std::error_code error;
  fs::create_directory(folder, error);
  for (const std::string& name : shared)
    if (!error) fs::copy_file(name, folder / name, error);
  if (error) why = "its folder cannot be prepared: " + error.message();
  return !error;
}

std::vector<std::string> RunArguments(const Request& request, const std::string& executable,
                                      const std::string& image) {
  return {executable,          "--headless",     "--script",
          fs::absolute(request.script).string(), "--measurements", kRunMeasurements,
          "--idle-ms",         std::to_string(request.idleMs),     "--require-image",
          "--",                fs::absolute(image).string()};
}

bool StartRun(Run& run, const Request& request, const std::string& executable,
              const std::vector<std::string>& shared) {
  if (!PrepareFolder(run.folder, shared, run.reason)) return false;
  run.process = StartProcess(RunArguments(request, executable, run.image), run.folder.string(),
                             (run.folder / kRunErrors).string(), run.reason);
  if (run.process < 0) run.reason = "cannot be started: " + run.reason;
  return run.process >= 0;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the run said on standard error, without the program's name before it: a run that could
// not start says why first (what follows is about the script it never used), any other says
// last what ended it.
std::string RunMessage(const fs::path& errors, bool first) {
  std::istringstream lines(ReadWhole(errors));
  std::string said;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && (said.empty() || !first)) said = line;
  if (said.rfind("zu: ", 0) == 0) said.erase(0, 4);
  return said;
}

std::string FailureReason(const Run& run, const EndedProcess& ended) {
  if (ended.status < 0) return std::string("ended by signal ") + strsignal(ended.signal);
  if (ended.status == headless::kInputExhaustedStatus) return "the script ran out before the program left (status 3)";
  const std::string said = RunMessage(run.folder / kRunErrors, ended.status == 1);
  if (said.empty()) return "ended with status " + std::to_string(ended.status);
  return said;
}

// The run's rows, each behind the image's path; a script that never measured leaves no file
// and gives no rows.
void TakeRows(Run& run) {
  std::istringstream lines(ReadWhole(run.folder / kRunMeasurements));
  std::string line;
  std::getline(lines, line);  // the header, which the joined file has once
  while (std::getline(lines, line)) {
    run.rows += CsvField(run.image) + "," + line + "\n";
    ++run.objects;
  }
}

void FinishRun(Run& run, const EndedProcess& ended) {
  run.failed = ended.status != 0;
  if (run.failed) run.reason = FailureReason(run, ended);
  else TakeRows(run);
  std::error_code ignored;
  fs::remove_all(run.folder, ignored);
}

void Report(const Run& run) {
  ImageEnded(run.image, run.failed,
             run.failed ? run.reason : std::to_string(run.objects) + " objects");
}

// Keeps `jobs` runs going until every image has had its run.
void RunAll(std::vector<Run>& runs, const Request& request, const std::string& executable,
            int jobs) {
  const std::vector<std::string> shared = SharedFiles();
  size_t next = 0;
  int running = 0;
  while (next < runs.size() || running > 0) {
    for (; running < jobs && next < runs.size(); ++next) {
      Run& run = runs[next];
      if (StartRun(run, request, executable, shared)) {
        ++running;
      } else {
        run.failed = true;
        Report(run);
      }
    }
    EndedProcess ended;
    if (running == 0 || !WaitForAnyProcess(ended)) continue;
    for (Run& run : runs)
      if (run.process == ended.id) {
        FinishRun(run, ended);
        run.process = -1;
        Report(run);
        --running;
        break;
      }
  }
}

std::string Joined(const std::vector<Run>& runs) {
  std::string text = "path," + MeasurementsHeader();
  for (const Run& run : runs) text += run.rows;
  return text;
}

int Summary(const Request& request, const std::vector<Run>& runs) {
  int failed = 0, objects = 0;
  for (const Run& run : runs) failed += run.failed, objects += run.objects;
  if (!ReplaceMeasurementsFile(request.measurements, Joined(runs))) return 1;
  std::fprintf(stderr, "zu: %s: %i objects of %zu images", request.measurements.c_str(),
               objects, runs.size() - failed);
  if (failed > 0) std::fprintf(stderr, "; %i of %zu images failed", failed, runs.size());
  std::fputc('\n', stderr);
  return failed > 0 ? 1 : 0;
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

int RunBatch(const Request& request) {
  headless::Script script;
  std::string error;
  if (!headless::ReadScript(request.script, script, error)) {
    std::fprintf(stderr, "zu: %s\n", error.c_str());
    return 2;
  }
  const std::string executable = OwnExecutable();
  fs::path root;
  if (executable.empty() || !MakeBatchFolder(root, error)) {
    std::fprintf(stderr, "zu: the batch cannot run: %s\n",
                 executable.empty() ? "its own executable is not to be found" : error.c_str());
    return 1;
  }
  std::vector<Run> runs;
  for (size_t i = 0; i < request.images.size(); ++i) {
    runs.emplace_back();
    runs.back().image = request.images[i];
    runs.back().folder = root / std::to_string(i);
  }
  const int jobs = request.jobs > 0 ? request.jobs : ProcessorCount();
  StartProgress(static_cast<int>(runs.size()));
  RunAll(runs, request, executable, jobs);
  EndProgress();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return Summary(request, runs);
}

}  // namespace zu::batch
