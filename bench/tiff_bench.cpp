// Reading and writing a full 512 × 512 grey file, ours against libtiff on the same file: open,
// move all 262144 pixels between the file and the frame, close.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/workwindow.h"
#include "sources/tiffreader.h"
#include "sources/tiffwriter.h"
#include "temporary_folder.h"
#include "ui/progressdial.h"

namespace zu {
namespace {

// A grey frame in a temporary directory, and the file our writer makes of it.
const std::string& BenchFile() {
  static const std::string path = [] {
    headless::Install();
    std::string reason;
    if (!EnterGraphicsMode(reason) || AllocImageFrame() == 0) std::abort();
    InitLayout();
    for (uint32_t i = 0; i < kFrameBytes; ++i) ImageFrame[i] = static_cast<uint8_t>(i * 31 >> 3);
    WorkWindow = kWholeFrame;
    TIFFSetWarningHandler(nullptr);  // our file has no StripByteCounts; libtiff works them out
    // In memory where the machine has it: the programs are measured, not the disk.
    namespace fs = std::filesystem;
    static const test::TemporaryFolder folder(
        "bench", fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
    const std::string file = (folder / "bench.tif").string();
    if (WriteTiff(file.c_str()) != 0) std::abort();
    return file;
  }();
  return path;
}

// libtiff cuts a large uncompressed strip into strips of about 8 KB; all of them are read.
bool ReadWithLibtiff(const char* file) {
  TIFF* tif = TIFFOpen(file, "r");
  if (tif == nullptr) return false;
  uint8_t* into = ImageFrame;
  bool read = true;
  for (uint32_t s = 0; read && s < TIFFNumberOfStrips(tif); ++s) {
    const tmsize_t n = TIFFReadEncodedStrip(tif, s, into, -1);
    read = n > 0;
    into += n;
  }
  TIFFClose(tif);
  return read && into == ImageFrame + kFrameBytes;
}

bool WriteWithLibtiff(const char* file) {
  TIFF* tif = TIFFOpen(file, "w");
  if (tif == nullptr) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 512);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 512);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 512);
  const bool written = TIFFWriteEncodedStrip(tif, 0, ImageFrame, kFrameBytes) == kFrameBytes;
  TIFFClose(tif);
  return written;
}

// Side by side: each iteration times ours and then libtiff on the same work, so that the
// ratio is taken over the same moments of a noisy machine; `prepare` runs untimed before both.
// The counters give the mean of each in microseconds and ours / libtiff.
template <typename Prepare, typename Ours, typename Theirs>
void SideBySide(benchmark::State& state, Prepare prepare, Ours ours, Theirs theirs) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTotal{}, theirsTotal{};
  for (auto _ : state) {
    prepare();
    const Clock::time_point start = Clock::now();
    if (!ours()) state.SkipWithError("ours failed");
    const Clock::time_point middle = Clock::now();
    if (!theirs()) state.SkipWithError("libtiff failed");
    theirsTotal += Clock::now() - middle;
    oursTotal += middle - start;
  }
  const double n = static_cast<double>(state.iterations());
  const auto us = [n](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / n;
  };
  state.counters["ours_us"] = us(oursTotal);
  state.counters["libtiff_us"] = us(theirsTotal);
  state.counters["ratio"] = us(oursTotal) / us(theirsTotal);
}

void BM_ReadSideBySide(benchmark::State& state) {
  const char* file = BenchFile().c_str();
  SideBySide(
      state, [] {}, [file] { return ReadTiff(file) == 512; },
      [file] { return ReadWithLibtiff(file); });
}
BENCHMARK(BM_ReadSideBySide);

// Argument 0: each write replaces the file the last one made; 1: each write makes a new file.
void BM_WriteSideBySide(benchmark::State& state) {
  const std::string ours = BenchFile() + ".ours", theirs = BenchFile() + ".libtiff";
  const bool fresh = state.range(0) == 1;
  SideBySide(
      state,
      [&] {
        if (!fresh) return;
        std::remove(ours.c_str());
        std::remove(theirs.c_str());
      },
      [&] { return WriteTiff(ours.c_str()) == 0; },
      [&] { return WriteWithLibtiff(theirs.c_str()); });
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
}
BENCHMARK(BM_WriteSideBySide)->ArgName("new_file")->Arg(0)->Arg(1);

// The share of the progress dial in our figures: opened, advanced after each of the 16 pieces
// and closed, as both ReadTiff and WriteTiff do it; libtiff draws nothing.
void BM_DialOfSixteenPieces(benchmark::State& state) {
  BenchFile();
  for (auto _ : state)
    for (int piece = 0; piece <= 16; ++piece) ProgressDial(piece, 16);
}
BENCHMARK(BM_DialOfSixteenPieces);

}  // namespace
}  // namespace zu

BENCHMARK_MAIN();
