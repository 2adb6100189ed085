// Libraries the program opens while it runs, for work that start-up should not pay for: the
// photo decoder and everything it links are loaded only when a photo is decoded.
#pragma once

#include <string>

namespace zu {

// The library at `path`, its own dependencies resolved at once and its symbols kept to itself;
// null with the loader's reason when it cannot be opened. It stays loaded until exit: the
// libraries it brings (GLib's among them) cannot be unloaded safely.
void* OpenLibrary(const std::string& path, std::string& why);

// The address of `name` in a library OpenLibrary gave; null with the reason when it has none.
void* LibraryEntry(void* library, const char* name, std::string& why);

}  // namespace zu
