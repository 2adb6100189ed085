// The limits test of the last image's objects and the command that edits the limits.
#include <numbers>

#include "objects/features.h"
#include "objects/objectbuffer.h"
#include "objects/objectdata.h"
#include "objects/settings.h"
#include "objects/worldvalues.h"
#include "shell/help.h"

namespace zu {

namespace {

enum LimitIndex { kXcentr, kYcentr, kArea, kPerim, kAngle, kSmall, kLarge, kKForm, kLdivS };

bool Within(float value, LimitIndex limit) {
  return value >= LimitMin[limit] && value <= LimitMax[limit];
}

// The direction is compared as the 32-bit reals it was stored in, so that equal angle limits
// accept exactly the direction they name.
bool DirectionWithinLimits(float theta) {
  constexpr double pi = std::numbers::pi;
  float relative = static_cast<float>(theta - Direct);
  if (relative < 0) relative = static_cast<float>(relative + pi);
  if (relative > pi) relative = static_cast<float>(relative - pi);
  const float a1 = static_cast<float>(LimitMin[kAngle] * pi / 180);
  const float a2 = static_cast<float>(LimitMax[kAngle] * pi / 180);
  if (LimitMax[kAngle] > LimitMin[kAngle]) return a1 <= relative && relative <= a2;
  return a2 <= relative && relative <= a1;
}

bool PassesLimits(int16_t k) {
  if (BorderCount[k] >= BorderMax) return false;
  const WorldValues w = WorldValuesOf(k);
  if (!Within(w.x, kXcentr) || !Within(w.y, kYcentr)) return false;
  if (!Within(w.area, kArea)) return false;
  if (!Within(w.perimeter, kPerim)) return false;
  if (!Within(ShapeFactor(w.perimeter, w.area), kKForm)) return false;
  if (!Within(w.small, kSmall)) return false;
  if (!Within(w.large, kLarge)) return false;
  // The small-axis minimum is kept above 0, so the ratio is always defined here.
  if (!Within(static_cast<float>(static_cast<double>(w.large) / w.small), kLdivS)) return false;
  return DirectionWithinLimits(LastImageTable[4][k]);
}

}  // namespace

uint8_t AcceptedState(int32_t acceptedSoFar) {
  return CommittedCount + acceptedSoFar > BufNmb ? kAcceptedBufferFull : kAccepted;
}

void ApplyLimits() {
  if (LimitMin[kSmall] < 1e-6f) LimitMin[kSmall] = 1e-6f;
  AcceptedCount = 0;
  for (int16_t k = 0; k < FoundCount; ++k) {
    ObjectState[k] = kRejected;
    if (!PassesLimits(k)) continue;
    ++AcceptedCount;
    ObjectState[k] = AcceptedState(AcceptedCount);
  }
  UpdateObjectBuffer();
}

void RestrictObjects() {
  HelpContext = 80;
  if (EditSettings(LimitTable) == 0) return;
  WriteSettingsFile(LimitTable);
  if (FoundCount > 0) ApplyLimits();
}

}  // namespace zu
