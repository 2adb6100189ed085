// Start-up: zu started headless on a script that leaves at once, against an empty program
// linked to the same libraries. The difference is what zu's own start-up costs; the libraries
// of the photo decoder are not among them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "wholeprocess.h"

namespace zu::bench {
namespace {

// The script: Esc asks to leave, Enter answers yes. It lives where the program's files land.
const std::string& LeavingScript() {
  static const std::string folder = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zu-startup-bench";
    std::filesystem::create_directories(dir);
    std::FILE* script = std::fopen((dir / "leave.zus").c_str(), "w");
    if (script == nullptr) std::abort();
    std::fputs("key Esc\nkey Enter\n", script);
    std::fclose(script);
    std::filesystem::current_path(dir);
    return dir.string();
  }();
  return folder;
}

void BM_ZuStartsAndLeaves(benchmark::State& state) {
  LeavingScript();
  TimeProcess(state, {ZU_BINARY, "--headless", "--script", "leave.zus"});
}
BENCHMARK(BM_ZuStartsAndLeaves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_EmptyProgramWithTheSameLibraries(benchmark::State& state) {
  LeavingScript();
  TimeProcess(state, {ZU_STARTUP_BASELINE});
}
BENCHMARK(BM_EmptyProgramWithTheSameLibraries)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
}  // namespace zu::bench

BENCHMARK_MAIN();
