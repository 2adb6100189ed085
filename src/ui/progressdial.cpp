// Placeholder until this module is built: defaults only.
#include "ui/progressdial.h"
namespace zu {
Rect DialRect = {-1, -1, -1, -1};
int16_t DialStep = 0;
void ProgressDial(int32_t, int32_t) {}
Rect SetDialRect(const Rect& r) { Rect old = DialRect; DialRect = r; return old; }
}  // namespace zu
