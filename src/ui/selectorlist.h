// The file selector's entry list: the files of the current directory that match the pattern,
// then its subdirectories (the parent as "../"), each group in byte order of the lower-case
// names, at most 200 entries in one far-heap block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zu {

inline constexpr int kMaxSelectorEntries = 200;
// A host name of up to 255 bytes, the "/" of a directory and the terminator.
inline constexpr int kSelectorEntryBytes = 258;
// What a list cell has room for; a longer name shows its first characters and "~".
inline constexpr std::size_t kShownNameLength = 12;

struct EntryList {
  char* block;    // kMaxSelectorEntries host names of kSelectorEntryBytes
  int16_t count;  // entries listed
  int16_t files;  // entries 0 … files − 1 are files, the rest directories
};

// False when the far heap has no room for the block.
[[nodiscard]] bool AllocEntryList(EntryList& list);
void FreeEntryList(EntryList& list);
// Lists the current directory: files whose CP866 name matches `pattern`, then subdirectories.
// Hidden names (a leading ".") are left out.
void ReadEntryList(EntryList& list, std::string_view pattern);
// Nothing to choose: no entry, or only the way up to the parent (an empty directory).
bool NothingToChoose(const EntryList& list);
// The host name of entry i as the file system has it; directories end in "/".
const char* EntryName(const EntryList& list, int index);
// The CP866 form of a host name as a list cell shows it.
std::string ShownName(const char* hostName);

}  // namespace zu
