// The limits test of the last image's objects and the command that edits the limits.
#include "objects/limits.h"

#include <numbers>

#include "objects/features.h"
#include "objects/objectbuffer.h"
#include "objects/objectdata.h"
#include "objects/settings_editor.h"
#include "services/help.h"
#include "services/settings.h"
#include "services/settings_files.h"

namespace zu {

namespace {

enum LimitIndex { kXcentr, kYcentr, kArea, kPerim, kAngle, kSmall, kLarge, kKForm, kLdivS };

// The angle limits are compared as the 32-bit reals the direction is kept in, so that equal
// limits accept exactly the direction they name.
bool DirectionWithinLimits(float angle) {
  constexpr double pi = std::numbers::pi;
  const float a1 = static_cast<float>(LimitMin[kAngle] * pi / 180);
  const float a2 = static_cast<float>(LimitMax[kAngle] * pi / 180);
  if (LimitMax[kAngle] > LimitMin[kAngle]) return a1 <= angle && angle <= a2;
  return a2 <= angle && angle <= a1;
}

// In the order of the tests; the small-axis minimum is kept above 0, so the small axis has
// failed before a ratio with a zero small axis is looked at.
constexpr LimitIndex kTestOrder[] = {kXcentr, kYcentr, kArea, kPerim, kKForm,
                                     kSmall,  kLarge,  kLdivS};

bool PassesLimits(int16_t k) {
  if (BorderCount[k] >= BorderMax) return false;
  float values[9];
  LimitFeatures(k, values);
  for (LimitIndex limit : kTestOrder)
    if (values[limit] < LimitMin[limit] || values[limit] > LimitMax[limit]) return false;
  return DirectionWithinLimits(values[kAngle]);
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
  HelpContext = kLimitsHelp;
  if (EditSettings(LimitTable) == 0) return;
  WriteSettingsFile(LimitTable);
  if (FoundCount > 0) ApplyLimits();
}

}  // namespace zu
