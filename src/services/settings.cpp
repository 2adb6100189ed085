// The built-in value of every setting, and the two tables that mirror them in zu.prm and zu.prx.
#include "services/settings.h"

namespace zu {

// These initial values stay in force when the settings file cannot be opened, ends early or holds
// a value that does not convert or is out of range.
float Scale = 1, ShiftX = 0, ShiftY = 0, Direct = 0;
// BgrLvl also picks the overlay colours: non-zero, as here, draws level 255 black on the panel
// face, zero the reverse.
int16_t EqlSpd = 1, EqlRgn = 0, MinObj = 8, BgrLvl = 128, TblWid = 80, TblPrs = 3, HstDim = 15,
        ArHst = 0;
float HstFct = 10, ThrOfs = 0;
int16_t ObjNmb = 500, BufNmb = 1000;

int16_t BorderMax = 8;
// One index serves both arrays: KForm, index 7, runs from 1 to 100.
float LimitMin[9] = {-1000000, -1000000, 0, 0, 0, 0, 0, 1, 0};
float LimitMax[9] = {1000000, 1000000, 1000000000, 1000000, 180.001f, 1000000, 1000000, 100, 100};

// Values are matched by row, not key, so reordering rows makes existing files load into the wrong
// variables; a row added just before the end entry keeps its initial value with older files. Each
// kind must match its variable's type, because access casts the untyped pointer.
SettingDescriptor ParamTable[] = {
    {"Scale", kRealSetting, &Scale},      {"ShiftX", kRealSetting, &ShiftX},
    {"ShiftY", kRealSetting, &ShiftY},    {"Direct", kRealSetting, &Direct},
    {"EqlSpd", kIntegerSetting, &EqlSpd}, {"EqlRgn", kIntegerSetting, &EqlRgn},
    {"MinObj", kIntegerSetting, &MinObj}, {"BgrLvl", kIntegerSetting, &BgrLvl},
    {"TblWid", kIntegerSetting, &TblWid}, {"TblPrs", kIntegerSetting, &TblPrs},
    {"HstDim", kIntegerSetting, &HstDim}, {"ArHst", kIntegerSetting, &ArHst},
    {"HstFct", kRealSetting, &HstFct},    {"ThrOfs", kRealSetting, &ThrOfs},
    {"ObjNmb", kIntegerSetting, &ObjNmb}, {"BufNmb", kIntegerSetting, &BufNmb},
    {"zu.prm", kIntegerSetting, nullptr},
};

// After BorderMax, feature i takes rows 1 + 2i and 2 + 2i: KForm, 7, has rows 15 and 16. The null
// variable in row 19 stops the loops.
SettingDescriptor LimitTable[] = {
    {"BorderMax", kIntegerSetting, &BorderMax},
    {"XcentrMin", kRealSetting, &LimitMin[0]}, {"XcentrMax", kRealSetting, &LimitMax[0]},
    {"YcentrMin", kRealSetting, &LimitMin[1]}, {"YcentrMax", kRealSetting, &LimitMax[1]},
    {"AreaMin", kRealSetting, &LimitMin[2]},   {"AreaMax", kRealSetting, &LimitMax[2]},
    {"PerimMin", kRealSetting, &LimitMin[3]},  {"PerimMax", kRealSetting, &LimitMax[3]},
    {"AngleMin", kRealSetting, &LimitMin[4]},  {"AngleMax", kRealSetting, &LimitMax[4]},
    {"SmallMin", kRealSetting, &LimitMin[5]},  {"SmallMax", kRealSetting, &LimitMax[5]},
    {"LargeMin", kRealSetting, &LimitMin[6]},  {"LargeMax", kRealSetting, &LimitMax[6]},
    {"KFormMin", kRealSetting, &LimitMin[7]},  {"KFormMax", kRealSetting, &LimitMax[7]},
    {"LdivSMin", kRealSetting, &LimitMin[8]},  {"LdivSMax", kRealSetting, &LimitMax[8]},
    {"zu.prx", kIntegerSetting, nullptr},
};

}  // namespace zu
