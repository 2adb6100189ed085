// The settings files that mirror the tables: one "key value" line per entry, read back by
// position.
#pragma once

#include <cstdint>

#include "services/settings.h"

namespace zu {

// 1, or 0 once the user has been told why (the variables keep their values); callers that
// have nothing else to do about a failure may drop the result.
int16_t ReadSettingsFile(SettingDescriptor* table);
int16_t WriteSettingsFile(SettingDescriptor* table);

// Shared by the files and the editor: the number of entries before the end entry, the text of
// a value ("%.4g" for a real, "%i" for an integer) and the stores of a converted number.
inline constexpr int kSettingTextSize = 20;
int16_t SettingCount(const SettingDescriptor* table);
// The name of the table's file, which its end entry holds.
const char* SettingsFileName(const SettingDescriptor* table);
void FormatSetting(const SettingDescriptor& entry, char* text);  // text holds kSettingTextSize
void StoreSettingInteger(const SettingDescriptor& entry, long long value);
void StoreSettingReal(const SettingDescriptor& entry, float value);

// Converts one value for the entry through `scan` (a format and the address to fill, giving the
// number of conversions as the scanf family does) and stores it when it converts and the
// variable can hold it; otherwise the variable keeps its value.
template <typename Scan>
void ScanSetting(const SettingDescriptor& entry, Scan scan) {
  if (entry.kind != kIntegerSetting) {
    float value;
    if (scan("%f", &value) == 1) StoreSettingReal(entry, value);
  } else {
    long long value;
    if (scan("%lli", &value) == 1) StoreSettingInteger(entry, value);
  }
}

}  // namespace zu
