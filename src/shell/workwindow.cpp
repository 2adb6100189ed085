// Placeholder until this module is built: defaults only.
#include "shell/workwindow.h"
namespace zu {
Rect WorkWindow = {0, 0, 511, 511};
WindowStackRecord WindowStack = {};
int16_t SelectWorkWindow(int16_t) { return 0; }
int16_t PushWindow() { return 0; }
void PopWindow() {}
void ShowWindowStatus(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void ShowWorkWindowStatus() {}
}  // namespace zu
