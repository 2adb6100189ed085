// Children that run part of a test, a pipe that signals a step, bounded waits for an exit.
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace zu::test {

pid_t RunInChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid != 0) return pid;
  int result = 99;
  try {
    result = body();
  } catch (...) {
  }
  _exit(result);  // the child leaves no test results and runs no destructors of the parent's
}

int WaitForExit(pid_t pid, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      // Reaps the killed child, which would otherwise stay a zombie for as long as the test
      // process runs.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Pipe::Pipe() {
  if (pipe(fds_) != 0) throw std::runtime_error("no pipe");
}

Pipe::~Pipe() {
  close(fds_[0]);
  close(fds_[1]);
}

void Pipe::Signal() {
  char byte = 1;
  if (write(fds_[1], &byte, 1) != 1) throw std::runtime_error("cannot signal through the pipe");
}

bool Pipe::Await(int ms) {
  pollfd watched = {fds_[0], POLLIN, 0};
  char byte;
  // Takes exactly one byte out, so two signals satisfy two waits.
  return poll(&watched, 1, ms) == 1 && read(fds_[0], &byte, 1) == 1;
}

}  // namespace zu::test
