// The help viewer: the topic index of "zu.hlp" and one topic shown in a centred panel.
#pragma once

#include <cstdint>

#include "services/helptopics.h"

namespace zu {

extern int16_t HelpContext;  // base topic of the dialog in front; negative: no help
extern int16_t HelpOffsets[256];
extern int16_t HelpLengths[256];

// The help file of the working folder, or of the installed assets.
inline constexpr const char* kHelpFile = "zu.hlp";
void LoadHelpIndex(const char* fileName);  // current directory first, then the installed assets
void ShowHelp(int16_t topic);

}  // namespace zu
