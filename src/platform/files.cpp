// File names between CP866 and the host, the lookup of names CP866 cannot show, and the opens.
#include "platform/files.h"

#include <filesystem>
#include <string_view>
#include <system_error>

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

}  // namespace

std::string HostPath(const char* cp866) { return Cp866ToUtf8(cp866); }

std::string ProgramPath(const std::string& utf8) { return Utf8ToCp866(utf8, '?'); }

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

int RemoveFile(const char* cp866) { return std::remove(HostPath(cp866).c_str()); }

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

std::string ProgramFolder() {
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : binary.parent_path().string();
}

}  // namespace zu
