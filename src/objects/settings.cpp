// Placeholder until this module is built: defaults only.
#include "objects/settings.h"
namespace zu {
int16_t ReadSettingsFile(SettingDescriptor*) { return 1; }
int16_t WriteSettingsFile(SettingDescriptor*) { return 1; }
int16_t EditSettings(SettingDescriptor*) { return 0; }
}  // namespace zu
