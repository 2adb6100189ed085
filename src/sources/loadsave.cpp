// The load and save commands: the file selector or the name prompt, ReadTiff or WriteTiff, and
// a message for every failure.
#include "sources/loadsave.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/cp866.h"
#include "platform/files.h"
#include "services/help.h"
#include "services/messagebox.h"
#include "sources/tiffmessages.h"
#include "sources/tiffreader.h"
#include "sources/tiffwriter.h"
#include "ui/dialogs.h"
#include "ui/fileselector.h"

namespace zu {

char SaveFileName[40] = "noname";

namespace {

constexpr int16_t kNoFileChosen = -5;
constexpr int16_t kSelectorNoMemory = 1;
constexpr int16_t kWriteAnswer = 0;
constexpr int16_t kCancelAnswer = 1;
constexpr std::string_view kExtension = ".tif";

// ".tif" goes on a name whose last component has no "." at all, when it still fits.
void AddExtension(char (&name)[sizeof SaveFileName]) {
  const std::string_view typed(name);
  const std::size_t slash = typed.rfind('/');
  const std::string_view last = typed.substr(slash == std::string_view::npos ? 0 : slash + 1);
  if (last.empty() || last.find('.') != std::string_view::npos) return;
  if (typed.size() + kExtension.size() < sizeof name)
    std::memcpy(name + typed.size(), kExtension.data(), kExtension.size() + 1);
}

// On this file system an ordinary file is any regular file, hidden ones too: writing over one
// without the question would lose it. The name is taken as typed, as WriteTiff takes it.
bool FileExists(const char* name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(HostPath(name), ec);
}

}  // namespace

int16_t LoadCommand() {
  HelpContext = kLoadHelp;
  char path[PATH_MAX];
  const int16_t chosen = FileSelector("*.tif", path, sizeof path);
  if (chosen == kSelectorNoMemory) MessageBox("Not free memory"_cp);
  if (chosen != 0) return kNoFileChosen;
  const int16_t result = ReadTiff(path);
  if (result > 0) return 1;
  ReportTiffReadError(result);
  return 0;
}

void SaveCommand() {
  HelpContext = kNoFieldHelp;
  if (InputText("Имя файла:"_cp, SaveFileName) != 0) return;
  AddExtension(SaveFileName);
  HelpContext = kOverwriteHelp;
  if (FileExists(SaveFileName) &&
      AskChoice("Файл уже существует!"_cp, {"Записать"_cp, "Отмена"_cp}, kCancelAnswer) !=
          kWriteAnswer)
    return;
  switch (WriteTiff(SaveFileName)) {
    case -1: MessageBox("Error name"_cp); break;
    case -2: MessageBox("Write error"_cp); break;
    default: break;
  }
}

}  // namespace zu
