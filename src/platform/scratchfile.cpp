// The scratch file's identity, kept where a signal handler can read it, and the signals that end
// the program while the file lives.
#include "platform/scratchfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "platform/newfiles.h"

namespace zu {

namespace {

// Which file is ours, so that only that one is removed by its name. Written before `named` is
// set and left alone while it is, so that a handler may read them.
std::string scratchHost;
volatile dev_t scratchDevice = 0;
volatile ino_t scratchInode = 0;
volatile sig_atomic_t named = 0;

// The signals that end the program while the file lives; the file goes with it.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
struct sigaction previousActions[std::size(kEndingSignals)];

// Only the calls a signal handler may make.
void RemoveOurName() {
  struct stat now;
  if (named && lstat(scratchHost.c_str(), &now) == 0 && now.st_dev == scratchDevice &&
      now.st_ino == scratchInode)
    RemoveHostFile(scratchHost.c_str());
  named = 0;
}

void RemoveAndEnd(int signal) {
  RemoveOurName();
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  raise(signal);  // delivered when the handler returns, to what was there before
}

void CatchEndingSignals() {
  struct sigaction action = {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // A signal the program was told to ignore stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void ReleaseEndingSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (previousActions[i].sa_handler != SIG_IGN)
      sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

}  // namespace

FILE* CreateScratchFile(const char* cp866) {
  const std::string host = HostPath(cp866);
  RemoveHostFile(host.c_str());
  const int descriptor = CreateExclusiveFile(cp866);
  if (descriptor < 0) return nullptr;
  struct stat made;
  FILE* file = fstat(descriptor, &made) == 0 ? fdopen(descriptor, "w+b") : nullptr;
  if (file == nullptr) {
    close(descriptor);
    RemoveHostFile(host.c_str());
    return nullptr;
  }
  scratchHost = host;
  scratchDevice = made.st_dev;
  scratchInode = made.st_ino;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before it counts
  named = 1;
  CatchEndingSignals();
  return file;
}

void RemoveScratchFile(FILE* file) {
  RemoveOurName();
  ReleaseEndingSignals();
  std::fclose(file);
}

}  // namespace zu
