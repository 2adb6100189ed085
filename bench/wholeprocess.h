// Benchmarks of whole processes: a command started, waited for and timed from outside, its
// start-up included, with its peak memory as the system accounts it.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace zu::bench {

struct ProcessRun {
  bool exitedWell = false;  // started, and left with status 0
  double seconds = 0;       // wall time from the start to the reaping
  double peakMiB = 0;       // the largest resident set the process reached
};

// `command` (the program, then its arguments; found on PATH) with its output thrown away.
inline ProcessRun RunProcess(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (started && wait4(pid, &status, 0, &usage) == pid) {
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMiB = double(usage.ru_maxrss) / 1024;  // kilobytes
  }
  return run;
}

// Each iteration one run of `command`, timed as a whole (register with UseManualTime); the
// counter "peak_MiB" is the largest peak of the runs.
inline void TimeProcess(benchmark::State& state, const std::vector<std::string>& command) {
  double peak = 0;
  for (auto _ : state) {
    const ProcessRun run = RunProcess(command);
    if (!run.exitedWell) {
      state.SkipWithError((command[0] + " did not run to a clean exit").c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMiB);
  }
  state.counters["peak_MiB"] = peak;
}

}  // namespace zu::bench
