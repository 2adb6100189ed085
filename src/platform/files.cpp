// File names between CP866 and the host, the lookup of names CP866 cannot show, the opens, and
// the system calls beneath them.
#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/cp866.h"
#include "platform/processes.h"

namespace zu {

namespace fs = std::filesystem;

namespace {

// The link itself is examined, not its target, so a dangling symbolic link counts as existing.
// Errors go to `ec` and do not throw.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The entry of `dir` whose name reads as `shown` in CP866; empty when there is none.
std::string EntryShownAs(const fs::path& dir, const std::string& shown) {
  std::string found;
  std::error_code ec;
  // An empty `dir` is the start of a relative path and is listed as "."; a directory that cannot
  // be opened ends the loop at once.
  for (auto it = fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Directory order is unspecified, so keeping the smallest name makes the choice repeatable.
    if (ProgramPath(name) == shown && (found.empty() || name < found)) found = std::move(name);
  }
  return found;
}

// In as many calls as the system needs: a call may be interrupted before it moves anything, or
// may move only part. `move` is pread or pwrite.
template <typename Byte, typename Move>
bool MoveAllAt(FILE* file, Byte* bytes, std::size_t count, int64_t offset, Move move) {
  const int descriptor = fileno(file);
  while (count > 0) {
    const ssize_t moved = move(descriptor, bytes, count, offset);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    bytes += moved;
    count -= static_cast<std::size_t>(moved);
    offset += moved;
  }
  return true;
}

// Opened without blocking: a FIFO with no writer, or a device waiting for a carrier, would
// otherwise hold the open forever. What it is decides what is done with it.
int OpenWithoutWaiting(const std::string& host, struct stat& info) {
  const int descriptor = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  if (fstat(descriptor, &info) == 0) return descriptor;
  const int why = errno;
  close(descriptor);
  errno = why;
  return -1;
}

// The descriptor blocks again, as any stream's does, before the stream takes it.
FILE* StreamOf(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  FILE* file = flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0
                   ? fdopen(descriptor, "rb")
                   : nullptr;
  if (file == nullptr) close(descriptor);
  return file;
}

FILE* OpenRegularFile(const std::string& host) {
  struct stat info {};
  const int descriptor = OpenWithoutWaiting(host, info);
  if (descriptor < 0) return nullptr;
  if (S_ISREG(info.st_mode)) return StreamOf(descriptor);
  close(descriptor);
  errno = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
  return nullptr;
}

std::string NoRoom() {
  return std::string("no room for what the pipe sends: ") + std::strerror(errno);
}

// What the pipe's writers send until the last of them closes it, into `copy`. The descriptor
// never blocks: a read finds the bytes there are, nothing (no writer is left: the end), or
// EAGAIN (a writer is there but has sent nothing yet), and then the wait for more is bounded.
bool DrainPipe(int descriptor, FILE* copy, std::string& why) {
  char chunk[65536];
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got > 0) {
      total += static_cast<std::size_t>(got);
      if (total > kLargestPipedInput)
        return why = "a pipe that sends more than " + std::to_string(kLargestPipedInput) +
                     " bytes", false;
      if (std::fwrite(chunk, 1, static_cast<std::size_t>(got), copy) != std::size_t(got))
        return why = NoRoom(), false;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return why = std::strerror(errno), false;
    pollfd wanted{descriptor, POLLIN, 0};
    const int ready = poll(&wanted, 1, kPipeQuietLimitMs);
    if (ready < 0 && errno != EINTR) return why = std::strerror(errno), false;
    if (ready == 0)
      return why = "a pipe whose writer sent nothing for " +
                   std::to_string(kPipeQuietLimitMs / 1000) + " s", false;
  }
}

// The pipe's bytes in an anonymous file, which is gone with its stream; from its start.
FILE* CopyOfPipe(int descriptor, std::string& why) {
  FILE* copy = std::tmpfile();
  if (copy == nullptr) return why = NoRoom(), nullptr;
  if (DrainPipe(descriptor, copy, why)) {
    if (std::fflush(copy) == 0 && std::fseek(copy, 0, SEEK_SET) == 0) return copy;
    why = NoRoom();
  }
  std::fclose(copy);
  return nullptr;
}

}  // namespace

std::string HostPath(const char* cp866) { return Cp866ToUtf8(cp866); }

std::string ProgramPath(const std::string& utf8) { return Utf8ToCp866(utf8, '?'); }

bool HostPathExists(const char* host) { return Exists(host); }

std::string ExistingHostPath(const char* cp866) {
  const std::string plain = HostPath(cp866);
  const std::string_view path(cp866);
  // Without a "?" no character was lost in conversion, so a search could find nothing better.
  if (Exists(plain) || path.find('?') == std::string_view::npos) return plain;
  fs::path host = path.starts_with('/') ? fs::path("/") : fs::path();
  std::size_t start = 0;
  // For "a//b?.txt" `start` goes 0, 2, 3, 10: the components are "a", an empty one that is
  // skipped, and "b?.txt".
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string component(path.substr(start, end - start));
    start = end + 1;
    if (component.empty()) continue;
    // An exact match wins, so a "?" that really stands in a host name is kept.
    if (Exists(host / HostPath(component.c_str()))) {
      host /= HostPath(component.c_str());
      continue;
    }
    const std::string entry = EntryShownAs(host, component);
    // One unmatched component discards the partly resolved path.
    if (entry.empty()) return plain;
    host /= entry;
  }
  return host.string();
}

FILE* OpenFile(const char* cp866) { return OpenRegularFile(HostPath(cp866)); }

FILE* OpenExistingFile(const char* cp866) { return OpenRegularFile(ExistingHostPath(cp866)); }

FILE* OpenFileOrInstalled(const char* cp866) {
  if (FILE* file = OpenFile(cp866)) return file;
  return OpenRegularFile(InstalledFilePath(cp866));
}

FILE* OpenBoundedFile(const char* cp866, std::size_t bound) {
  FILE* file = OpenFile(cp866);
  if (file == nullptr) return nullptr;
  std::string bytes(bound + 1, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return errno = EIO, nullptr;
  if (bytes.size() > bound) return errno = EFBIG, nullptr;
  // The stream owns a copy of its own, with room for the null byte that it puts after what
  // is written (and which a buffer just full would take in place of the last byte).
  FILE* memory = fmemopen(nullptr, bytes.size() + 1, "w+");
  if (memory == nullptr) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), memory) != bytes.size() ||
      std::fseek(memory, 0, SEEK_SET) != 0) {
    std::fclose(memory);
    return errno = EIO, nullptr;
  }
  return memory;
}

FILE* OpenNamedInput(const std::string& host, std::string& readFrom, std::string& why) {
  struct stat info {};
  const int descriptor = OpenWithoutWaiting(host, info);
  if (descriptor < 0) return why = std::strerror(errno), nullptr;
  if (S_ISREG(info.st_mode)) {
    readFrom = host;
    return StreamOf(descriptor);
  }
  if (!S_ISFIFO(info.st_mode)) {
    close(descriptor);
    return why = kNotRegularFile, nullptr;
  }
  FILE* copy = CopyOfPipe(descriptor, why);
  close(descriptor);
  if (copy != nullptr) readFrom = NameOfOpenFile(copy);
  return copy;
}

std::string NameOfOpenFile(FILE* file) { return "/proc/self/fd/" + std::to_string(fileno(file)); }

std::string InstalledFilePath(const char* cp866) {
  const std::string name = HostPath(cp866);
  const std::string folder = ProgramFolder();
  if (!folder.empty()) {
    const fs::path installed = fs::path(folder) / ZU_DATA_FROM_BINARY / name;
    std::error_code error;
    if (fs::exists(installed, error)) return installed.lexically_normal().string();
  }
  return std::string(ZU_ASSET_DIR) + "/" + name;
}

bool IsRegularHostFile(const char* host) {
  struct stat info {};
  return stat(host, &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveHostFile(const char* host) { return unlink(host) == 0; }

std::string MakePrivateFolder(const std::string& label, std::string& why) {
  std::error_code error;
  const fs::path below = fs::temp_directory_path(error);
  std::string pattern = ((error ? fs::path("/tmp") : below) / ("zu-" + label + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) != nullptr) return pattern;
  why = fs::path(pattern).parent_path().string() + ": " + std::strerror(errno);
  return {};
}

bool ReadAt(FILE* file, uint8_t* bytes, std::size_t count, int64_t offset) {
  return MoveAllAt(file, bytes, count, offset, pread);
}

bool WriteAt(FILE* file, const uint8_t* bytes, std::size_t count, int64_t offset) {
  return MoveAllAt(file, bytes, count, offset, pwrite);
}

// A write may be interrupted before it moves anything or may move only part of the parts.
bool WriteGathered(FILE* file, std::span<const std::span<const uint8_t>> parts) {
  std::vector<iovec> left;
  for (const std::span<const uint8_t> part : parts)
    if (!part.empty()) left.push_back({const_cast<uint8_t*>(part.data()), part.size()});
  const int descriptor = fileno(file);
  iovec* next = left.data();
  int count = static_cast<int>(left.size());
  while (count > 0) {
    const ssize_t put = writev(descriptor, next, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    for (std::size_t done = static_cast<std::size_t>(put); done > 0;) {
      const std::size_t taken = std::min(done, next->iov_len);
      next->iov_base = static_cast<uint8_t*>(next->iov_base) + taken;
      next->iov_len -= taken;
      done -= taken;
      if (next->iov_len == 0) ++next, --count;
    }
  }
  return true;
}

std::string ProgramFolder() {
  const std::string binary = OwnExecutable();
  return binary.empty() ? binary : fs::path(binary).parent_path().string();
}

}  // namespace zu
