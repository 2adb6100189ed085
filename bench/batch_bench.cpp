// zu --batch over 200 photos of 4000 × 3000 pixels (JPEG, made here with the vips tool from
// synthetic pictures): one run at a time against 2, 4, 8 and one per processor side by side.
// items_per_second is images a second; the speed-up is the ratio of the times.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 200;
constexpr int kDistinctPhotos = 8;

// Binarize, find the black objects, leave.
constexpr const char* kMeasureScript =
    "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n"
    "key Down\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n"
    "wait 50\nkey Esc\nkey Home\nkey Esc\nkey Enter\n";

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  const bool written = file != nullptr && std::fputs(text.c_str(), file) >= 0;
  return file != nullptr && std::fclose(file) == 0 && written;
}

bool Run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Dark blobs on a light ground with camera-like noise, their spacing different in each
// picture; the distinct pictures are copied to make up the set.
struct PhotoSet {
  zu::test::TemporaryFolder folder{"batch-bench"};
  std::vector<std::string> names;
  bool made = false;

  PhotoSet() {
    const std::string at = folder.Path().string() + "/";
    std::string script = "set -e\ncd '" + at + "'\n";
    for (int k = 0; k < kDistinctPhotos; ++k) {
      const std::string n = std::to_string(k);
      script += "vips sines x.v 4000 3000 --hfreq " + std::to_string(7 + k) +
                " --vfreq 0\nvips sines y.v 4000 3000 --hfreq 0 --vfreq " +
                std::to_string(5 + k) +
                "\nvips multiply x.v y.v s.v\nvips linear s.v l.v 300 350\n"
                "vips gaussnoise g.v 4000 3000 --sigma 12 --mean 0\nvips add l.v g.v a.v\n"
                "vips cast a.v c.v uchar\nvips jpegsave c.v photo-" + n + ".jpg --Q 90\n";
    }
    script += "rm -f x.v y.v s.v l.v g.v a.v c.v\n";
    made = WriteText(at + "make.sh", script) && Run("sh '" + at + "make.sh'");
    for (int i = 0; i < kPhotos && made; ++i) {
      names.push_back(at + "set-" + std::to_string(i) + ".jpg");
      fs::copy_file(at + "photo-" + std::to_string(i % kDistinctPhotos) + ".jpg", names.back());
    }
    made = made && WriteText(at + "measure.zus", kMeasureScript);
  }
};

PhotoSet& Photos() {
  static PhotoSet set;
  return set;
}

void BM_Batch(benchmark::State& state) {
  PhotoSet& set = Photos();
  if (!set.made) {
    state.SkipWithError("the photos cannot be made (is the vips tool installed?)");
    return;
  }
  std::string command = "cd '" + set.folder.Path().string() + "' && " ZU_BINARY +
                        std::string(" --batch measure.zus --measurements all.csv --jobs ") +
                        std::to_string(state.range(0));
  for (const std::string& name : set.names) command += " '" + name + "'";
  command += " 2>/dev/null";
  for (auto _ : state)
    if (!Run(command)) state.SkipWithError("the batch failed");
  state.SetItemsProcessed(state.iterations() * kPhotos);
  state.counters["jobs"] = static_cast<double>(state.range(0));
}

void Jobs(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int jobs : {1, 2, 4, 8})
    if (jobs < cores) b->Arg(jobs);
  b->Arg(cores);
}

BENCHMARK(BM_Batch)->Apply(Jobs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
