#include "platform/files.h"

#include <filesystem>
#include <system_error>

#include "platform/cp866.h"

namespace zu {

std::string HostPath(const char* cp866) { return Cp866ToUtf8(cp866); }

std::string ProgramPath(const std::string& utf8) { return Utf8ToCp866(utf8, '?'); }

FILE* OpenFile(const char* cp866, const char* mode) {
  return std::fopen(HostPath(cp866).c_str(), mode);
}

int RemoveFile(const char* cp866) { return std::remove(HostPath(cp866).c_str()); }

std::string InstalledFilePath(const char* cp866) {
  namespace fs = std::filesystem;
  const std::string name = HostPath(cp866);
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = binary.parent_path() / ZU_DATA_FROM_BINARY / name;
    if (fs::exists(installed, error)) return installed.lexically_normal().string();
  }
  return std::string(ZU_ASSET_DIR) + "/" + name;
}

}  // namespace zu
