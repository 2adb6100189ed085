// Test support for runs of more than one process: a child that runs a piece of the test, a
// pipe to tell the other side a step is done, and a bounded wait for a child's end.
#pragma once

#include <sys/types.h>

#include <functional>

namespace zu::test {

// Runs `body` in a forked child, which ends with its result (99 when it throws).
pid_t RunInChild(const std::function<int()>& body);

// Waits up to `ms` for the process to end; its exit status, or -1 for a signal or a timeout
// (after which the process is killed).
int WaitForExit(pid_t pid, int ms);

// One side signals, the other waits; made before the fork, so both ends reach both processes.
class Pipe {
 public:
  Pipe();
  ~Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void Signal();
  // True once a signal has come, false after `ms` without one.
  bool Await(int ms);

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace zu::test
