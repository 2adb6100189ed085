// The built-in value of every setting, and the two tables that mirror them in zu.prm and zu.prx.
#include "services/settings.h"

namespace zu {

float Scale = 1, ShiftX = 0, ShiftY = 0, Direct = 0;
int16_t EqlSpd = 1, EqlRgn = 0, MinObj = 8, BgrLvl = 128, TblWid = 80, TblPrs = 3, HstDim = 15,
        ArHst = 0;
float HstFct = 10, ThrOfs = 0;
int16_t ObjNmb = 500, BufNmb = 1000;

int16_t BorderMax = 8;
float LimitMin[9] = {-1000000, -1000000, 0, 0, 0, 0, 0, 1, 0};
float LimitMax[9] = {1000000, 1000000, 1000000000, 1000000, 180.001f, 1000000, 1000000, 100, 100};

SettingDescriptor ParamTable[] = {
    {"Scale", 1, &Scale},   {"ShiftX", 1, &ShiftX}, {"ShiftY", 1, &ShiftY},
    {"Direct", 1, &Direct}, {"EqlSpd", 0, &EqlSpd}, {"EqlRgn", 0, &EqlRgn},
    {"MinObj", 0, &MinObj}, {"BgrLvl", 0, &BgrLvl}, {"TblWid", 0, &TblWid},
    {"TblPrs", 0, &TblPrs}, {"HstDim", 0, &HstDim}, {"ArHst", 0, &ArHst},
    {"HstFct", 1, &HstFct}, {"ThrOfs", 1, &ThrOfs}, {"ObjNmb", 0, &ObjNmb},
    {"BufNmb", 0, &BufNmb}, {"zu.prm", 0, nullptr},
};

SettingDescriptor LimitTable[] = {
    {"BorderMax", 0, &BorderMax},
    {"XcentrMin", 1, &LimitMin[0]}, {"XcentrMax", 1, &LimitMax[0]},
    {"YcentrMin", 1, &LimitMin[1]}, {"YcentrMax", 1, &LimitMax[1]},
    {"AreaMin", 1, &LimitMin[2]},   {"AreaMax", 1, &LimitMax[2]},
    {"PerimMin", 1, &LimitMin[3]},  {"PerimMax", 1, &LimitMax[3]},
    {"AngleMin", 1, &LimitMin[4]},  {"AngleMax", 1, &LimitMax[4]},
    {"SmallMin", 1, &LimitMin[5]},  {"SmallMax", 1, &LimitMax[5]},
    {"LargeMin", 1, &LimitMin[6]},  {"LargeMax", 1, &LimitMax[6]},
    {"KFormMin", 1, &LimitMin[7]},  {"KFormMax", 1, &LimitMax[7]},
    {"LdivSMin", 1, &LimitMin[8]},  {"LdivSMax", 1, &LimitMax[8]},
    {"zu.prx", 0, nullptr},
};

}  // namespace zu
