// Progress of a batch: done / total / failed as a bar on a terminal, or as lines for a log.
#include "batch/progress.h"

#include <cstdio>
#include <string>

#include "platform/processes.h"

namespace zu::batch {

namespace {

constexpr int kBarWidth = 40;

int Total = 0, Done = 0, Failed = 0;
bool OnTerminal = false;

void DrawBar() {
  const int filled = Total > 0 ? Done * kBarWidth / Total : kBarWidth;
  std::fprintf(stderr, "\r[%s%s] %i / %i done, %i failed", std::string(filled, '#').c_str(),
               std::string(kBarWidth - filled, '.').c_str(), Done, Total, Failed);
  std::fflush(stderr);
}

}  // namespace

void StartProgress(int total) {
  Total = total;
  Done = Failed = 0;
  OnTerminal = StandardErrorIsTerminal();
  if (OnTerminal) DrawBar();
}

void ImageEnded(const std::string& image, bool failed, const std::string& what) {
  ++Done;
  Failed += failed;
  if (!OnTerminal) {
    std::fprintf(stderr, "zu: %i/%i %s: %s%s\n", Done, Total, image.c_str(),
                 failed ? "failed: " : "", what.c_str());
    return;
  }
  // The failure goes above the bar, where it stays once the bar has moved on.
  if (failed) std::fprintf(stderr, "\r\033[Kzu: %s failed: %s\n", image.c_str(), what.c_str());
  DrawBar();
}

void EndProgress() {
  if (OnTerminal) std::fputc('\n', stderr);
}

}  // namespace zu::batch
