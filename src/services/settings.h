// The processing parameters and object limits, their built-in values and the tables that name
// them in the settings files.
#pragma once

#include <cstdint>

namespace zu {

// A setting's kind: a signed 16-bit integer, or a 32-bit real (any non-zero kind).
inline constexpr int16_t kIntegerSetting = 0;
inline constexpr int16_t kRealSetting = 1;

struct SettingDescriptor {
  const char* key;   // in the end entry: the file name
  int16_t kind;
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

}  // namespace zu
