// Placeholder until this module is built: defaults only.
#include "ui/messagebox.h"
namespace zu {
void MessageBox(const char*) {}
}  // namespace zu
