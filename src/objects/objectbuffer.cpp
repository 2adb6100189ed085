// Placeholder until this module is built: defaults only.
#include "objects/objectbuffer.h"
namespace zu {
void ApplyLimits() {}
void UpdateObjectBuffer() {}
void ResetObjectBuffer() {}
void RestrictObjects() {}
void DeleteObjects() {}
void ViewObjects() {}
int16_t NearestObject(int16_t, int16_t, bool) { return 0; }
void DrawOutline(int16_t) {}
void ShowFeatures(int16_t) {}
}  // namespace zu
