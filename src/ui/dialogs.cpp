// Placeholder until this module is built: defaults only.
#include "ui/dialogs.h"
namespace zu {
int16_t AskChoice(const char*, std::initializer_list<const char*>, int16_t) { return -1; }
int16_t InputText(const char*, char*) { return -1; }
float InputFloat(const char*, float value) { return value; }
int16_t EditLine(int16_t, int16_t, int16_t*, char*, int16_t) { return 27; }
}  // namespace zu
