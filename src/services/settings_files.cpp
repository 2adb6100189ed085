// The settings files: one "key value" line per table entry, read back by position.
#include "services/settings_files.h"

#include <cmath>
#include <cstdio>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/newfiles.h"
#include "services/messagebox.h"
#include "services/settings.h"

namespace zu {

int16_t SettingCount(const SettingDescriptor* table) {
  int16_t n = 0;
  while (table[n].variable != nullptr) ++n;
  return n;
}

const char* SettingsFileName(const SettingDescriptor* table) {
  return table[SettingCount(table)].key;
}

void FormatSetting(const SettingDescriptor& entry, char* text) {
  if (entry.kind != kIntegerSetting)
    std::snprintf(text, kSettingTextSize, "%.4g", double(*static_cast<float*>(entry.variable)));
  else
    std::snprintf(text, kSettingTextSize, "%i", int(*static_cast<int16_t*>(entry.variable)));
}

void StoreSettingInteger(const SettingDescriptor& entry, long long value) {
  // A number the 16-bit variable cannot hold would come back as some other number; keeping the
  // current value is the only reading that does not invent a setting.
  if (value >= INT16_MIN && value <= INT16_MAX)
    *static_cast<int16_t*>(entry.variable) = static_cast<int16_t>(value);
}

void StoreSettingReal(const SettingDescriptor& entry, float value) {
  // The C library reads "nan", "inf" and numbers beyond the 32-bit range (as infinities); none
  // is a setting, and any of them would turn every measurement or limit test into nonsense.
  if (std::isfinite(value)) *static_cast<float*>(entry.variable) = value;
}

namespace {

// Far beyond any file of 40 settings the program writes or a hand edit makes (a line is a key of
// at most 19 characters, a blank and a number); a larger one is no settings file, and one that
// never ends (a link to a device) would otherwise be scanned forever.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

// One key and its value. The key is skipped whatever its length (it is never compared), and a
// value that does not convert leaves the variable alone: the next scan starts where this one
// stopped, as the file format has always been read.
void ReadEntry(FILE* file, const SettingDescriptor& entry) {
  if (std::fscanf(file, "%*s") == EOF) return;
  ScanSetting(entry, [file](const char* format, auto* value) {
    return std::fscanf(file, format, value);
  });
}

bool WriteEntries(FILE* file, const SettingDescriptor* table) {
  for (const SettingDescriptor* entry = table; entry->variable != nullptr; ++entry) {
    char text[kSettingTextSize];
    FormatSetting(*entry, text);
    std::fprintf(file, "%s %s\n", entry->key, text);
  }
  return !std::ferror(file);
}

}  // namespace

int16_t ReadSettingsFile(SettingDescriptor* table) {
  const char* name = SettingsFileName(table);
  FILE* file = OpenBoundedFile(name, kLargestSettingsFile);
  if (file == nullptr) return 1;
  for (const SettingDescriptor* entry = table; entry->variable != nullptr; ++entry)
    ReadEntry(file, *entry);
  if (std::fclose(file) != 0) {
    MessageBox("Params error"_cp);
    return 0;
  }
  return 1;
}

int16_t WriteSettingsFile(SettingDescriptor* table) {
  // A full disk or a failed write must never leave a truncated settings file behind.
  const char* name = SettingsFileName(table);
  if (ReplaceFile(name, [table](FILE* file) { return WriteEntries(file, table); }) !=
      ReplaceResult::kReplaced) {
    MessageBox("Write error"_cp);
    return 0;
  }
  return 1;
}

}  // namespace zu
