// The settings editor: every key and value of a table in a centred panel, one field at a time.
#pragma once

#include <cstdint>

#include "services/settings.h"

namespace zu {

int16_t EditSettings(SettingDescriptor* table);

}  // namespace zu
