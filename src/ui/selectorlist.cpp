// The file selector's entry list: reading the directory, sorting and the names as cells show them.
#include "ui/selectorlist.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/farheap.h"
#include "platform/files.h"
#include "ui/selectorpath.h"

namespace zu {

namespace fs = std::filesystem;

namespace {

// Sort key first (the lower-case CP866 name), then the host name, so that names differing only
// in case keep one order.
using Listed = std::pair<std::string, std::string>;

Listed Keyed(std::string hostName) {
  std::string key = ProgramPath(hostName);
  for (char& c : key) c = LowerCp866(c);
  return {std::move(key), std::move(hostName)};
}

void AppendSorted(EntryList& list, std::vector<Listed>& names) {
  std::sort(names.begin(), names.end());
  for (const Listed& n : names) {
    if (list.count == kMaxSelectorEntries) return;
    // The terminator needs a byte too, so 257 bytes is the longest name kept; a longer one is
    // skipped without using a slot.
    if (n.second.size() >= kSelectorEntryBytes) continue;
    std::memcpy(list.block + list.count * kSelectorEntryBytes, n.second.c_str(),
                n.second.size() + 1);
    ++list.count;
  }
}

bool HasParent() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return !ec && here != here.root_path();
}

}  // namespace

// The block takes 200 * 258 = 51600 bytes. ReadEntryList copies into it unchecked, so it may run
// only after this has returned true.
bool AllocEntryList(EntryList& list) {
  list = {static_cast<char*>(farmalloc(kMaxSelectorEntries * kSelectorEntryBytes)), 0, 0};
  return list.block != nullptr;
}

void FreeEntryList(EntryList& list) {
  farfree(list.block);
  list = {nullptr, 0, 0};
}

void ReadEntryList(EntryList& list, std::string_view pattern) {
  std::vector<Listed> files, dirs;
  std::error_code ec;
  // An error while opening or stepping ends the loop and keeps the names gathered so far.
  for (auto it = fs::directory_iterator(".", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    std::error_code kind;
    // An entry whose kind cannot be read fails both tests and is left out.
    if (it->is_directory(kind))
      dirs.push_back(Keyed(name + "/"));
    else if (it->is_regular_file(kind) && MatchesPattern(ProgramPath(name), pattern))
      files.push_back(Keyed(std::move(name)));
  }
  // The iterator skips the parent, so it is added by hand before the directories are sorted.
  if (HasParent()) dirs.push_back(Keyed("../"));
  list.count = 0;
  // Files take the slots first, so list.files marks where the directories begin, and 200 files
  // leave no slot for a directory.
  AppendSorted(list, files);
  list.files = list.count;
  AppendSorted(list, dirs);
}

bool NothingToChoose(const EntryList& list) {
  return list.count == 0 || (list.count == 1 && std::strcmp(EntryName(list, 0), "../") == 0);
}

// The pointer goes into the block: the next ReadEntryList may overwrite the text, and
// FreeEntryList ends its life.
const char* EntryName(const EntryList& list, int index) {
  return list.block + index * kSelectorEntryBytes;
}

std::string ShownName(const char* hostName) {
  std::string shown = ProgramPath(hostName);
  // The cut is made in the CP866 form, where a byte is a character: 13 characters become the first
  // 11 and "~".
  if (shown.size() > kShownNameLength) shown = shown.substr(0, kShownNameLength - 1) + "~";
  return shown;
}

}  // namespace zu
