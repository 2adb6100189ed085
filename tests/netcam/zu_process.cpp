// The program as another station: a shared-memory frame, a headless child, its end awaited.
#include "zu_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "zu_test.h"

namespace zu::test {

namespace {

// Fill and Holds go through this many bytes whatever the vector's size, so the vectors given to
// them must hold at least 262144.
constexpr size_t kFrameBytes = 512 * 512;
constexpr int kLookEveryMs = 20;

}  // namespace

SharedFrame::SharedFrame() {
  id_ = shmget(IPC_PRIVATE, kFrameBytes, IPC_CREAT | 0600);
  void* memory = id_ >= 0 ? shmat(id_, nullptr, 0) : reinterpret_cast<void*>(-1);
  // shmat reports failure as -1, not as null; bytes_ stays null then, which the destructor tests
  // before detaching.
  if (memory != reinterpret_cast<void*>(-1)) bytes_ = static_cast<uint8_t*>(memory);
}

SharedFrame::~SharedFrame() {
  if (bytes_ != nullptr) shmdt(bytes_);
  // Removal only marks the segment: a station still attached keeps its memory until it detaches or
  // ends.
  if (id_ >= 0) shmctl(id_, IPC_RMID, nullptr);
}

void SharedFrame::Fill(const std::vector<uint8_t>& frame) {
  std::memcpy(bytes_, frame.data(), kFrameBytes);
}

bool SharedFrame::Holds(const std::vector<uint8_t>& frame) const {
  return std::memcmp(bytes_, frame.data(), kFrameBytes) == 0;
}

ZuProcess::ZuProcess(const std::string& name, const std::string& script,
                     const std::vector<std::string>& programArguments,
                     const std::function<void()>& prepare)
    : name_(name) {
  WriteFile(name + ".zus", script);
  std::vector<std::string> arguments = {ZU_BINARY, "--headless", "--script", name + ".zus",
                                        "--idle-ms", "60000", "--"};
  arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
  pid_ = fork();
  // The parent leaves here, also with -1 after a failed fork; the other methods take any pid_ of 0
  // or less for no child.
  if (pid_ != 0) return;
  // Before the redirection, so what this prints still goes to the test's own output; environment
  // changes pass through execv.
  if (prepare) prepare();
  const int out = open((name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open((name + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int none = open("/dev/null", O_RDONLY);
  dup2(out, 1);
  dup2(err, 2);
  dup2(none, 0);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv fails. Unlike exit, _exit runs none of the exit handlers copied from
  // the test; WaitForExit then gives 127.
  _exit(127);
}

ZuProcess::~ZuProcess() {
  // Without this test, kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<int> ZuProcess::WaitForExit(int timeoutMs) {
  for (int waited = 0; pid_ > 0; waited += kLookEveryMs) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once reaped, the number may be reused by another process, so it is forgotten.
      pid_ = -1;
      // An end by a signal gives -1, a timeout nullopt.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (waited >= timeoutMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
  }
  return std::nullopt;
}

void ZuProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

std::string ZuProcess::Errors() const { return ReadFile(name_ + ".err"); }

bool AppearsWithin(const std::string& path, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += kLookEveryMs) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
  }
  return false;
}

bool Becomes(const SharedFrame& frame, const std::vector<uint8_t>& expected, int timeoutMs,
             bool differs) {
  for (int waited = 0; waited <= timeoutMs; waited += kLookEveryMs) {
    // With 20 ms steps, a timeout of 1000 allows 51 looks, the first at once.
    if (frame.Holds(expected) != differs) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
  }
  return false;
}

}  // namespace zu::test
