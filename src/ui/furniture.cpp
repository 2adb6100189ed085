// Placeholder until this module is built: defaults only.
#include "ui/furniture.h"
namespace zu {
void Bevel(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void Panel(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void MoveScreenRect(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void* SaveScreenRect(const Rect&) { return nullptr; }
void RestoreScreenRect(const Rect&, void*) {}
}  // namespace zu
