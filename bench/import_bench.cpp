// A 6000 × 4000 photo imported into a 512 × 341 grey file: zu --import against the vips
// command line and ImageMagick doing the same on the same file (shrink to fit, turned
// upright, grey where the tool has it), each timed as a whole process with its peak memory.
// The photo is made here, a texture of three noise fields, saved upright and turned (EXIF 6).
#include <unistd.h>
#include <vips/vips.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "wholeprocess.h"

namespace zu::bench {
namespace {

// A texture, not flat colour: the decoder does the work a real photo asks of it.
void SavePhoto(const std::string& path, int orientation) {
  VipsImage* bands[3] = {};
  for (int b = 0; b < 3; ++b)
    if (vips_perlin(&bands[b], 6000, 4000, "cell_size", 300 / (b + 1), "seed", b, nullptr) != 0)
      std::abort();
  VipsImage *joined = nullptr, *photo = nullptr;
  if (vips_bandjoin(bands, &joined, 3, nullptr) != 0 ||
      vips_linear1(joined, &photo, 127, 128, "uchar", TRUE, nullptr) != 0)
    std::abort();
  vips_image_set_int(photo, VIPS_META_ORIENTATION, orientation);
  if (vips_jpegsave(photo, path.c_str(), "Q", 90, nullptr) != 0) std::abort();
  for (VipsImage* image : {bands[0], bands[1], bands[2], joined, photo}) g_object_unref(image);
}

// The photos, made by a child process: a command started from this one counts what this one
// holds until the command's own program replaces it, and libvips would leave it large.
void SavePhotosApart(const std::filesystem::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    if (VIPS_INIT("zu-bench") != 0) _exit(1);
    SavePhoto((dir / "upright.jpg").string(), 1);
    SavePhoto((dir / "turned.jpg").string(), 6);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    std::abort();
}

// The folder of the photos and of what the commands write; in memory where the machine has it,
// so that the programs are measured, not the disk.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / "zu-import-bench";
    std::filesystem::create_directories(dir);
    SavePhotosApart(dir);
    return dir.string();
  }();
  return folder;
}

std::string Photo(const benchmark::State& state) {
  return Folder() + (state.range(0) == 1 ? "/upright.jpg" : "/turned.jpg");
}

std::string Out(const char* name) { return Folder() + "/" + name; }

void BM_ZuImport(benchmark::State& state) {
  TimeProcess(state, {ZU_BINARY, "--import", Photo(state), Out("zu.tif")});
}

// Shrink-on-load to fit 512 × 512 and turned upright, as an uncompressed TIFF (colour: the
// thumbnail keeps it).
void BM_VipsThumbnail(benchmark::State& state) {
  TimeProcess(state, {"vips", "thumbnail", Photo(state), Out("vips.tif"), "512", "--height",
                      "512", "--size", "down"});
}

// The usual command: the whole photo decoded, then turned, made grey and shrunk.
void BM_ImageMagick(benchmark::State& state) {
  TimeProcess(state, {"convert", Photo(state), "-auto-orient", "-colorspace", "Gray", "-resize",
                      "512x512>", "-compress", "None", Out("magick.tif")});
}

// The same, with the hint that lets its JPEG decoder shrink while it decodes.
void BM_ImageMagickJpegSizeHint(benchmark::State& state) {
  TimeProcess(state, {"convert", "-define", "jpeg:size=1024x1024", Photo(state), "-auto-orient",
                      "-colorspace", "Gray", "-resize", "512x512>", "-compress", "None",
                      Out("magick-hint.tif")});
}

#define ZU_PROCESS_BENCHMARK(name) \
  BENCHMARK(name)->ArgName("orientation")->Arg(1)->Arg(6)->UseManualTime()->Iterations(10) \
      ->Unit(benchmark::kMillisecond)
ZU_PROCESS_BENCHMARK(BM_ZuImport);
ZU_PROCESS_BENCHMARK(BM_VipsThumbnail);
ZU_PROCESS_BENCHMARK(BM_ImageMagick);
ZU_PROCESS_BENCHMARK(BM_ImageMagickJpegSizeHint);

}  // namespace
}  // namespace zu::bench

BENCHMARK_MAIN();
