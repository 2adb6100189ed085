// The processing parameters and object limits, their tables and the files that mirror them.
#pragma once

#include <cstdint>

namespace zu {

struct SettingDescriptor {
  const char* key;   // in the end entry: the file name
  int16_t kind;      // 0 signed 16-bit integer, non-zero 32-bit real
  void* variable;    // nullptr in the end entry
};

// ProcessingParams ("zu.prm").
extern float Scale, ShiftX, ShiftY, Direct;
extern int16_t EqlSpd, EqlRgn, MinObj, BgrLvl, TblWid, TblPrs, HstDim, ArHst;
extern float HstFct, ThrOfs;
extern int16_t ObjNmb, BufNmb;

// ObjectLimits ("zu.prx"). Index: Xcentr 0, Ycentr 1, Area 2, Perim 3, Angle 4, Small 5,
// Large 6, KForm 7, LdivS 8.
extern int16_t BorderMax;
extern float LimitMin[9], LimitMax[9];

extern SettingDescriptor ParamTable[];
extern SettingDescriptor LimitTable[];

int16_t ReadSettingsFile(SettingDescriptor* table);
int16_t WriteSettingsFile(SettingDescriptor* table);
int16_t EditSettings(SettingDescriptor* table);

// Shared by the files and the editor: the number of entries before the end entry, the text of
// a value ("%.4g" for a real, "%i" for an integer) and the stores of a converted number.
inline constexpr int kSettingTextSize = 20;
int16_t SettingCount(const SettingDescriptor* table);
void FormatSetting(const SettingDescriptor& entry, char* text);  // text holds kSettingTextSize
void StoreSettingInteger(const SettingDescriptor& entry, long long value);
void StoreSettingReal(const SettingDescriptor& entry, float value);

// Converts one value for the entry through `scan` (a format and the address to fill, giving the
// number of conversions as the scanf family does) and stores it when it converts and the
// variable can hold it; otherwise the variable keeps its value.
template <typename Scan>
void ScanSetting(const SettingDescriptor& entry, Scan scan) {
  if (entry.kind != 0) {
    float value;
    if (scan("%f", &value) == 1) StoreSettingReal(entry, value);
  } else {
    long long value;
    if (scan("%lli", &value) == 1) StoreSettingInteger(entry, value);
  }
}

}  // namespace zu
