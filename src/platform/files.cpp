// File names between CP866 and the host, the lookup of names CP866 cannot show, the opens, and
// the system calls beneath them.
#include "platform/files.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/cp866.h"

namespace zu {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The entry of `dir` whose name reads as `shown` in CP866; empty when there is none.
std::string EntryShownAs(const fs::path& dir, const std::string& shown) {
  std::string found;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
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

}  // namespace

std::string HostPath(const char* cp866) { return Cp866ToUtf8(cp866); }

std::string ProgramPath(const std::string& utf8) { return Utf8ToCp866(utf8, '?'); }

bool HostPathExists(const char* host) { return Exists(host); }

std::string ExistingHostPath(const char* cp866) {
  const std::string plain = HostPath(cp866);
  const std::string_view path(cp866);
  if (Exists(plain) || path.find('?') == std::string_view::npos) return plain;
  fs::path host = path.starts_with('/') ? fs::path("/") : fs::path();
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string component(path.substr(start, end - start));
    start = end + 1;
    if (component.empty()) continue;
    if (Exists(host / HostPath(component.c_str()))) {
      host /= HostPath(component.c_str());
      continue;
    }
    const std::string entry = EntryShownAs(host, component);
    if (entry.empty()) return plain;
    host /= entry;
  }
  return host.string();
}

FILE* OpenFile(const char* cp866, const char* mode) {
  return std::fopen(HostPath(cp866).c_str(), mode);
}

FILE* OpenExistingFile(const char* cp866, const char* mode) {
  return std::fopen(ExistingHostPath(cp866).c_str(), mode);
}

FILE* OpenFileOrInstalled(const char* cp866, const char* mode) {
  if (FILE* file = OpenFile(cp866, mode)) return file;
  return std::fopen(InstalledFilePath(cp866).c_str(), mode);
}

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

bool IsRegularFile(FILE* file) {
  struct stat info {};
  return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsRegularHostFile(const char* host) {
  struct stat info {};
  return stat(host, &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveHostFile(const char* host) { return unlink(host) == 0; }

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
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : binary.parent_path().string();
}

}  // namespace zu
