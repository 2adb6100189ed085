// Files created exclusively, and replacements written beside the target, flushed, renamed over.
#include "platform/newfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace zu {

namespace {

// What a file created by an ordinary open gets: everything the umask allows.
mode_t DefaultPermissions() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// How an existing name is written. A link there is replaced as a name, never followed; its
// target is not looked at. A character device (/dev/null) is written to as it is: the user
// named it, and writing to it harms nothing. A pipe, a socket or a block device is no file to
// write: a pipe would hold the program until someone reads it.
enum class Target { kReplace, kInPlace, kRefused };

Target Examine(const std::string& host, mode_t& permissions) {
  struct stat old;
  permissions = DefaultPermissions();
  if (lstat(host.c_str(), &old) != 0 || S_ISLNK(old.st_mode)) return Target::kReplace;
  if (S_ISDIR(old.st_mode)) {
    errno = EISDIR;
    return Target::kRefused;
  }
  if (S_ISCHR(old.st_mode)) return Target::kInPlace;
  if (!S_ISREG(old.st_mode)) {
    errno = ENXIO;
    return Target::kRefused;
  }
  permissions = old.st_mode & 07777;
  return access(host.c_str(), W_OK) == 0 ? Target::kReplace : Target::kRefused;
}

// A character device, opened for writing without waiting (a line that waits for a carrier
// would hold the open), and blocking again for the writes; should anything else have taken its
// name since it was looked at, it is not written.
int OpenInPlace(const std::string& host) {
  const int descriptor =
      open(host.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat opened;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &opened) == 0 && S_ISCHR(opened.st_mode) && flags >= 0 &&
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
    return descriptor;
  close(descriptor);
  errno = ENXIO;
  return -1;
}

// A name beside the target, hidden and unpredictable: made by mkstemp, which creates the file
// exclusively.
int CreateBeside(const std::string& host, std::string& fresh) {
  const std::size_t slash = host.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  fresh = host.substr(0, base) + "." + host.substr(base) + ".XXXXXX";
  return mkostemp(fresh.data(), O_CLOEXEC);
}

// Fills the file and closes it; true when all of it is on disk. A descriptor that cannot take
// the data is closed all the same.
bool Fill(int descriptor, const std::function<bool(FILE*)>& write) {
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    close(descriptor);
    return false;
  }
  bool written = write(file);
  // On disk before the rename, so that a crash leaves either the old file or the whole new one.
  // A device may not know fsync; what it was given is all it can hold.
  written = std::fflush(file) == 0 && !std::ferror(file) && written &&
            (fsync(fileno(file)) == 0 || errno == EINVAL);
  return std::fclose(file) == 0 && written;
}

std::string FolderOf(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

bool UsableFolder(const std::string& folder, std::string& why) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    why = errno == ENOENT ? "the folder " + folder + " does not exist"
                          : "the folder " + folder + " cannot be used: " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    why = folder + " is not a folder";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
  why = "the folder " + folder + " cannot be written: " + std::strerror(errno);
  return false;
}

}  // namespace

bool CanReplaceHostFile(const std::string& host, std::string& why) {
  mode_t permissions;
  const Target target = Examine(host, permissions);
  if (target == Target::kInPlace) return true;  // a device: its folder is not written
  if (target == Target::kReplace) return UsableFolder(FolderOf(host), why);
  why = errno == EISDIR ? "it is a folder"
        : errno == ENXIO ? std::string("it is ") + kNotRegularFile
                         : std::strerror(errno);
  return false;
}

int CreateExclusiveFile(const char* cp866) {
  return open(HostPath(cp866).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

ReplaceResult ReplaceFile(const char* cp866, const std::function<bool(FILE*)>& write) {
  return ReplaceHostFile(HostPath(cp866), write);
}

ReplaceResult ReplaceHostFile(const std::string& host, const std::function<bool(FILE*)>& write) {
  mode_t permissions;
  const Target target = Examine(host, permissions);
  if (target == Target::kRefused) return ReplaceResult::kCannotCreate;
  if (target == Target::kInPlace) {
    const int descriptor = OpenInPlace(host);
    if (descriptor < 0) return ReplaceResult::kCannotCreate;
    return Fill(descriptor, write) ? ReplaceResult::kReplaced : ReplaceResult::kWriteFailed;
  }
  std::string fresh;
  const int descriptor = CreateBeside(host, fresh);
  if (descriptor < 0) return ReplaceResult::kCannotCreate;
  const bool permitted = fchmod(descriptor, permissions) == 0;
  if (Fill(descriptor, write) && permitted && std::rename(fresh.c_str(), host.c_str()) == 0)
    return ReplaceResult::kReplaced;
  const int why = errno;
  unlink(fresh.c_str());
  errno = why;
  return ReplaceResult::kWriteFailed;
}

}  // namespace zu
