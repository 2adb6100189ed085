// Processes started, waited for, and the processors and terminal they are given.
#include "platform/processes.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

extern char** environ;

namespace zu {

std::string OwnExecutable() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::string(path, static_cast<size_t>(length));
}

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

namespace {

// The child's folder and files, set up between the fork and the start of the program.
// 0, or the error number of the first action that cannot be set (these calls return it, and
// leave errno alone).
int PrepareActions(posix_spawn_file_actions_t& actions, const std::string& folder,
                   const std::string& errorFile) {
  int error = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (error == 0)
    error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (error == 0)
    error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (error == 0)
    error = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
  return error;
}

}  // namespace

int StartProcess(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::string& errorFile, std::string& why) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
    why = std::strerror(error);
    return -1;
  }
  pid_t id = -1;
  int error = PrepareActions(actions, folder, errorFile);
  if (error == 0) error = posix_spawn(&id, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0) return static_cast<int>(id);
  why = std::strerror(error);
  return -1;
}

bool WaitForAnyProcess(EndedProcess& ended) {
  int status = 0;
  pid_t id;
  do id = waitpid(-1, &status, 0);
  while (id < 0 && errno == EINTR);
  if (id < 0) return false;
  ended.id = static_cast<int>(id);
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return true;
}

}  // namespace zu
