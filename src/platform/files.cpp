#include "platform/files.h"

#include "platform/cp866.h"

namespace zu {

std::string HostPath(const char* cp866) { return Cp866ToUtf8(cp866); }

std::string ProgramPath(const std::string& utf8) { return Utf8ToCp866(utf8, '?'); }

FILE* OpenFile(const char* cp866, const char* mode) {
  return std::fopen(HostPath(cp866).c_str(), mode);
}

int RemoveFile(const char* cp866) { return std::remove(HostPath(cp866).c_str()); }

}  // namespace zu
