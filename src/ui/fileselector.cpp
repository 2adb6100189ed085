// FileSelector: the listing passes, the key loop and the ways out, which all put back the
// screen and the current directory.
#include "ui/fileselector.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "ui/editline.h"
#include "ui/selectorlist.h"
#include "ui/selectorpath.h"
#include "ui/selectorview.h"

namespace zu {

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kNothing = 0;
constexpr int kPageRows = 12;

enum class LoopEnd { kCancel, kChoose, kPathLine };

int Selected(const SelectorView& v) { return v.top + v.highlight; }

// One entry left or right, not past the ends of the row.
int WithinRow(const SelectorView& v, int index, int step) {
  const int column = index % v.grid.columns + step;
  return column >= 0 && column < v.grid.columns ? index + step : index;
}

std::string CurrentDirectoryLine() {
  std::error_code ec;
  std::string dir = ProgramPath(fs::current_path(ec).string());
  if (!dir.ends_with('/')) dir += '/';
  return dir;
}

// A directory that cannot be entered leaves the current one as it is.
void ChangeDirectory(std::string dir) {
  if (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
  std::error_code ec;
  fs::current_path(ExistingHostPath(dir.c_str()), ec);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(ExistingHostPath(path.c_str()), ec);
}

// Never a cut path: one that does not fit the caller's buffer is refused.
bool CopyResult(const std::string& path, char* result, int resultSize) {
  if (path.size() >= static_cast<std::size_t>(resultSize)) {
    MessageBox("Error name"_cp);
    return false;
  }
  std::memcpy(result, path.c_str(), path.size() + 1);
  return true;
}

// The field editor over the path line. A line longer than the field is edited as the pattern
// alone, which means the same in the current directory.
LoopEnd EditPathLine(const SelectorView& v, std::string& line) {
  HelpContext = kPathLineHelp;
  const PathParts parts = SplitPath(line);
  const std::string start = line.size() <= static_cast<std::size_t>(v.grid.pathLength)
                                ? line
                                : parts.name + parts.ext;
  char text[kEditLineCapacity + 1] = {};
  std::strncpy(text, start.c_str(), kEditLineCapacity);
  ClearPathLine(v.grid);
  int16_t cursorWord = -1;
  if (EditLine(v.grid.pathX, v.grid.pathY, &cursorWord, text, v.grid.pathLength) == kEscKey)
    return LoopEnd::kCancel;
  line = text;
  return LoopEnd::kPathLine;
}

// Only a file goes: directories are left alone.
void DeleteHighlighted(const SelectorView& v) {
  const int i = Selected(v);
  if (i < v.list->files) RemoveHostFile(EntryName(*v.list, i));
}

LoopEnd RunKeyLoop(SelectorView& v, std::string& line) {
  const int columns = v.grid.columns;
  bool prefixRead = false;  // the last key byte taken was the 0 before a scan code
  for (;;) {
    bool keyTaken = false;
    const uint8_t key = static_cast<uint8_t>(ClickOrKey(&keyTaken));
    int target = Selected(v);
    target += TakeMotion(MouseDY, kMickeysPerRow) * columns;
    if (const int step = TakeMotion(MouseDX, kMickeysPerColumn)) target = WithinRow(v, target, step);
    bool scanCode = false;
    if (keyTaken) {
      scanCode = prefixRead;
      prefixRead = key == kExtendedPrefix;
    }
    if (NothingToChoose(*v.list) && key != kEscKey) return EditPathLine(v, line);
    switch (key) {
      case kNothing: break;
      case kLeftButton:
      case kEnterKey:
        // Motion read in this same poll has moved the highlight before the choice.
        MoveHighlight(v, target);
        return LoopEnd::kChoose;
      case kRightButton:
      case kEscKey: return LoopEnd::kCancel;
      case kScanF1: ShowHelp(kSelectorHelp); break;
      case kScanUp: target -= columns; break;
      case kScanDown: target += columns; break;
      case kScanLeft: target = WithinRow(v, target, -1); break;
      case kScanRight: target = WithinRow(v, target, 1); break;
      case kScanHome: target -= target % columns; break;
      case kScanEnd: target += columns - 1 - target % columns; break;
      case kScanPgUp: target -= kPageRows * columns; break;
      case kScanPgDn: target += kPageRows * columns; break;
      case kScanCtrlPgDn: target = v.list->count - 1; break;
      case kScanCtrlPgUp:
        line = "../";
        return LoopEnd::kPathLine;
      case kScanDelete:
        // Only the Delete key itself: a typed capital S must not destroy a file.
        if (!scanCode) return EditPathLine(v, line);
        MoveHighlight(v, target);
        DeleteHighlighted(v);
        return LoopEnd::kPathLine;
      default: return EditPathLine(v, line);
    }
    MoveHighlight(v, target);
  }
}

// The listing passes until the user chooses a file (0) or cancels (-1).
int16_t Browse(const char* pattern, char* result, int resultSize, EntryList& list) {
  SelectorView view{&list, MeasureSelector(), 0, 0};
  std::string line = pattern;
  for (;;) {
    PathParts parts = SplitPath(line);
    if (!parts.dir.empty()) ChangeDirectory(parts.dir);
    std::string mask = parts.name + parts.ext;
    line = CurrentDirectoryLine() + mask;
    if (!HasWildcard(mask)) {
      if (!IsFile(line))
        MessageBox("File not found"_cp);
      else if (CopyResult(line, result, resultSize))
        return 0;
      line = pattern;
      parts = SplitPath(line);
      mask = parts.name + parts.ext;
    }
    ReadEntryList(list, mask);
    DrawSelector(view, line);

    switch (RunKeyLoop(view, line)) {
      case LoopEnd::kCancel: return -1;
      case LoopEnd::kChoose: {
        const int chosen = Selected(view);
        const char* name = EntryName(list, chosen);
        if (chosen >= list.files) {
          std::error_code ec;
          fs::current_path(name, ec);
        } else if (!SplitPath(ProgramPath(name)).ext.empty() &&
                   CopyResult(CurrentDirectoryLine() + ProgramPath(name), result, resultSize)) {
          return 0;
        }
        // A name without an extension is not taken: the listing goes on with the pattern.
        line = mask;
        break;
      }
      case LoopEnd::kPathLine:
        parts = SplitPath(line);
        // A directory, or a name without extension: list it with the pattern in use.
        if (!HasWildcard(parts.name + parts.ext) && parts.ext.empty()) line = parts.dir + mask;
        break;
    }
  }
}

}  // namespace

int16_t FileSelector(const char* pattern, char* result, int resultSize) {
  EntryList list;
  if (!AllocEntryList(list)) return 1;
  std::error_code ec;
  const fs::path start = fs::current_path(ec);
  const Rect& box = SelectorRect;
  const int16_t parked = static_cast<int16_t>(getmaxy() + 1);
  MoveScreenRect(box.left, box.top, box.right, box.bottom, box.left, parked);

  const int16_t outcome = Browse(pattern, result, resultSize, list);

  MoveScreenRect(box.left, parked, box.right, static_cast<int16_t>(parked + box.bottom - box.top),
                 box.left, box.top);
  FreeEntryList(list);
  fs::current_path(start, ec);
  return outcome;
}

}  // namespace zu
