// Placeholder until this module is built: defaults only.
#include "shell/help.h"
namespace zu {
int16_t HelpContext = -1;
int16_t HelpOffsets[256];
int16_t HelpLengths[256];
void LoadHelpIndex(const char*) {}
void ShowHelp(int16_t) {}
}  // namespace zu
