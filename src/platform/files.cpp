#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp866.h"

namespace zu {

std::string HostPath(const char* cp866) { return Cp866ToUtf8(cp866); }

std::string ProgramPath(const std::string& utf8) { return Utf8ToCp866(utf8, '?'); }

FILE* OpenFile(const char* cp866, const char* mode) {
  return std::fopen(HostPath(cp866).c_str(), mode);
}

int RemoveFile(const char* cp866) { return std::remove(HostPath(cp866).c_str()); }

FILE* OpenFileToRewrite(const char* cp866) {
  const int descriptor = open(HostPath(cp866).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) close(descriptor);
  return file;
}

bool CloseRewrittenFile(FILE* file) {
  // The stream's buffer goes out first, so that the descriptor's offset is where writing ended,
  // whether the bytes went through the stream or straight to the descriptor.
  bool whole = std::fflush(file) == 0;
  const int descriptor = fileno(file);
  struct stat status;
  if (whole && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t end = lseek(descriptor, 0, SEEK_CUR);
    whole = end >= 0 && (end == status.st_size || ftruncate(descriptor, end) == 0);
  }
  return std::fclose(file) == 0 && whole;
}

}  // namespace zu
