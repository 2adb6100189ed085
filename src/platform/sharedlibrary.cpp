// Opening a library at run time, and finding an entry in it, through the dynamic loader.
#include "platform/sharedlibrary.h"

#include <dlfcn.h>

namespace zu {

namespace {

std::string LoaderReason() {
  const char* said = dlerror();
  return said != nullptr ? said : "the dynamic loader gives no reason";
}

}  // namespace

void* OpenLibrary(const std::string& path, std::string& why) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) why = LoaderReason();
  return library;
}

void* LibraryEntry(void* library, const char* name, std::string& why) {
  dlerror();
  void* entry = dlsym(library, name);
  if (entry == nullptr) why = LoaderReason();
  return entry;
}

}  // namespace zu
