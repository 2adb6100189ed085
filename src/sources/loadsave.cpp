// Placeholder until this module is built: defaults only.
#include "sources/loadsave.h"
namespace zu {
char SaveFileName[40] = "noname";
int16_t LoadCommand() { return -5; }
void SaveCommand() {}
}  // namespace zu
