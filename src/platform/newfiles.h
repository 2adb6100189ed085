// Files the program makes: created new, never through a name or link that was there before,
// and replacements that never lose the file they replace.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace zu {

// A new file open for reading and writing, only when nothing of that name exists (a symbolic
// link counts); -1 otherwise. Only the owner may read or write it.
[[nodiscard]] int CreateExclusiveFile(const char* cp866);

enum class ReplaceResult { kReplaced, kCannotCreate, kWriteFailed };

// Writes the file of that name through `write` into a new file beside it, which takes the old
// file's place (and permissions) only when every byte is on disk. Any failure removes the new
// file and leaves the old one as it was. A name held by a directory, or by a file the user may
// not write, cannot be created, as an open for writing would have refused it; so cannot a
// pipe, a socket or a block device. A character device is written as it is.
// On failure errno says why, as the call that failed left it.
[[nodiscard]] ReplaceResult ReplaceFile(const char* cp866, const std::function<bool(FILE*)>& write);
// The same for a name the host gave (UTF-8), such as a path from the command line.
[[nodiscard]] ReplaceResult ReplaceHostFile(const std::string& host,
                                            const std::function<bool(FILE*)>& write);
// Whether ReplaceHostFile could write that host name now: its folder exists and may be written,
// and the name is free or held by a link, a file the user may write or a character device
// (a pipe, a socket or a block device is refused as kNotRegularFile).
// Otherwise `why` says what stands in the way. Nothing is created.
[[nodiscard]] bool CanReplaceHostFile(const std::string& host, std::string& why);

}  // namespace zu
