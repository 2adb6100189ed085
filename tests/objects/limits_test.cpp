// The limits test of the last image's objects and the command that edits the limits.
#include <filesystem>
#include <functional>
#include <numbers>

#include "objects/limits.h"
#include "objects/objectdata.h"
#include "objview_fixture.h"
#include "services/help.h"
#include "services/settings.h"
#include "services/settings_files.h"

namespace zu::test::objview {
namespace {

using LimitsTest = ObjectTablesTest;

constexpr double kPi = std::numbers::pi;
// The product is taken in double and narrowed once, at the end. Cases exactly on a bound, such as
// 10, 90 and 170 degrees, pass through this rounding and must still count as within the range,
// while 90.01 against 90/90 must not.
float Radians(double degrees) { return static_cast<float>(degrees * kPi / 180); }

// Passes every default limit: KForm 1.104, axis ratio 1.11.
constexpr Row kGood{24.5f, 485.5f, 100, 39.14f, 0.5f, 9, 10};

// One row of the table test: setLimits edits the global limits, or Scale and Direct, after they
// have been reset, and setObject then edits a private copy of kGood and its border count. A case
// should move one thing only, so that a failure points at one limit.
struct LimitCase {
  const char* name;
  std::function<void()> setLimits;
  std::function<void(Row&, int16_t&)> setObject;
  bool accepted;
};

// Both values are in degrees, while Row::direction is in radians. The order of the pair does not
// matter: 170/10 accepts 10 and 90 and rejects 5 and 175, just as 10/170 would, so a larger
// minimum does not mean a range through 0.
void SetAngles(float a, float b) {
  LimitMin[4] = a;
  LimitMax[4] = b;
}

// A value equal to its minimum or maximum passes. The border count is the exception: it must stay
// below its limit, so 7 of 8 passes and 8 of 8 does not. Area is compared in world units: with
// Scale 2 the 100 pixels count as 100 · 2² = 400, which a maximum of 400 accepts and 399 rejects.
TEST_F(LimitsTest, EachLimitIsInclusiveAndRejectsBeyondIt) {
  auto none = [] {};
  auto same = [](Row&, int16_t&) {};
  // The returned lambda holds its own copy of degrees, since it runs long after this call has
  // ended.
  auto direction = [](double degrees) {
    return [degrees](Row& r, int16_t&) { r.direction = Radians(degrees); };
  };
  const LimitCase cases[] = {
      {"defaults", none, same, true},
      {"border 7 of 8", none, [](Row&, int16_t& b) { b = 7; }, true},
      {"border 8 of 8", none, [](Row&, int16_t& b) { b = 8; }, false},
      {"x at its maximum", [] { LimitMax[0] = 24.5f; }, same, true},
      {"x above its maximum", [] { LimitMax[0] = 24.4f; }, same, false},
      {"y below its minimum", [] { LimitMin[1] = 486; }, same, false},
      {"area at its minimum", [] { LimitMin[2] = 100; }, same, true},
      {"area below its minimum", [] { LimitMin[2] = 100.5f; }, same, false},
      {"perimeter above its maximum", [] { LimitMax[3] = 39; }, same, false},
      {"shape factor below its minimum", [] { LimitMin[7] = 1.2f; }, same, false},
      {"small axis above its maximum", [] { LimitMax[5] = 8.5f; }, same, false},
      {"large axis below its minimum", [] { LimitMin[6] = 10.5f; }, same, false},
      {"axis ratio above its maximum", [] { LimitMax[8] = 1.1f; }, same, false},
      {"axis ratio at its maximum", [] { LimitMax[8] = 10.0f / 9; }, same, true},
      {"world area with Scale 2 at its maximum", [] { Scale = 2; LimitMax[2] = 400; }, same,
       true},
      {"world area with Scale 2 above its maximum", [] { Scale = 2; LimitMax[2] = 399; }, same,
       false},
      {"angles 170/10, direction 90", [] { SetAngles(170, 10); }, direction(90), true},
      {"angles 170/10, direction 10", [] { SetAngles(170, 10); }, direction(10), true},
      {"angles 170/10, direction 5", [] { SetAngles(170, 10); }, direction(5), false},
      {"angles 170/10, direction 175", [] { SetAngles(170, 10); }, direction(175), false},
      {"angles 10/170, direction 170", [] { SetAngles(10, 170); }, direction(170), true},
      {"angles 10/170, direction 5", [] { SetAngles(10, 170); }, direction(5), false},
      {"angles 90/90, direction 90", [] { SetAngles(90, 90); }, direction(90), true},
      {"angles 90/90, direction 90.01", [] { SetAngles(90, 90); }, direction(90.01), false},
      // 0.3 rad less Direct 0.5 rad wraps to 168.5 degrees.
      {"Direct subtracted and wrapped", [] { Direct = 0.5f; SetAngles(160, 170); },
       [](Row& r, int16_t&) { r.direction = 0.3f; }, true},
      {"Direct subtracted, unwrapped range", [] { Direct = 0.5f; SetAngles(0, 20); },
       [](Row& r, int16_t&) { r.direction = 0.3f; }, false},
  };
  // The limits are globals that the cases overwrite, so the values found at the start are kept and
  // put back before each case. A case that changes another global needs a reset in the loop too,
  // as Scale and Direct have.
  const float defaultMin[9] = {LimitMin[0], LimitMin[1], LimitMin[2], LimitMin[3], LimitMin[4],
                               LimitMin[5], LimitMin[6], LimitMin[7], LimitMin[8]};
  const float defaultMax[9] = {LimitMax[0], LimitMax[1], LimitMax[2], LimitMax[3], LimitMax[4],
                               LimitMax[5], LimitMax[6], LimitMax[7], LimitMax[8]};
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 9; ++i) {
      LimitMin[i] = defaultMin[i];
      LimitMax[i] = defaultMax[i];
    }
    Scale = 1;
    Direct = 0;
    // Emptying the table makes AddTableObject use index 0 again, the index checked below.
    FoundCount = 0;
    c.setLimits();
    Row row = kGood;
    int16_t border = 0;
    c.setObject(row, border);
    // The object enters the table as accepted, so a rejected case passes only if ApplyLimits
    // really rewrites the state.
    AddTableObject(row, border);
    ApplyLimits();
    EXPECT_EQ(ObjectState[0], c.accepted ? kAccepted : kRejected);
    EXPECT_EQ(AcceptedCount, c.accepted ? 1 : 0);
  }
}

// Raising the minimum to 1e-6 keeps an object of small axis 0 below it, so that object is rejected
// although its axis ratio would need a division by 0. The good object, with a small axis of 9, is
// unaffected.
TEST_F(LimitsTest, SmallMinimumOfZeroIsRaisedAndSavedAsOneMillionth) {
  LimitMin[5] = 0;
  AddTableObject(kGood);
  AddTableObject({24.5f, 485.5f, 100, 39.14f, 0.5f, 0, 10});  // no width across: no ratio
  ApplyLimits();
  EXPECT_EQ(LimitMin[5], 1e-6f);
  EXPECT_EQ(ObjectState[0], kAccepted);
  EXPECT_EQ(ObjectState[1], kRejected);
  ASSERT_EQ(WriteSettingsFile(LimitTable), 1);
  // The line break in the searched text makes sure the number ends there and has no further
  // digits.
  EXPECT_NE(ReadFile("zu.prx").find("SmallMin 1e-06\n"), std::string::npos);
}

TEST_F(LimitsTest, AcceptedObjectsTakeTheFreeBufferRowsInObjectOrder) {
  // Rows 0 and 1 belong to earlier images, which leaves rows 2 and 3. Objects 0 and 2 take them,
  // and object 3 finds none.
  BufNmb = 4;
  CommittedCount = 2;
  AddTableObject(kGood);
  AddTableObject(kGood, 9);  // rejected: it does not use up a row
  AddTableObject(kGood);
  AddTableObject(kGood);
  // The key is queued before the call because the message waits for it inside ApplyLimits.
  QueueKey("Enter");  // "Buffer is filled"
  ApplyLimits();
  EXPECT_EQ(ObjectState[0], kAccepted);
  EXPECT_EQ(ObjectState[1], kRejected);
  EXPECT_EQ(ObjectState[2], kAccepted);
  EXPECT_EQ(ObjectState[3], kAcceptedBufferFull);
  // The object without a row is counted as well: AcceptedCount tells how many passed the limits,
  // not how many were stored.
  EXPECT_EQ(AcceptedCount, 3);
}

// Objects with border counts 6 and 3; BorderMax is the editor's first field.
TEST_F(LimitsTest, EditedLimitsAreSavedAndApplied) {
  AddTableObject(kGood, 6);
  AddTableObject(kGood, 3);
  ApplyLimits();
  ASSERT_EQ(AcceptedCount, 2);
  Type({"5", "Enter"});
  RestrictObjects();
  // No key left over means that the editor took both and closed by itself after Enter.
  EXPECT_FALSE(InputPending());
  EXPECT_EQ(BorderMax, 5);
  // "BorderMax 5" and its line break are exactly 12 characters, so this also checks that the
  // setting opens the file.
  EXPECT_EQ(ReadFile("zu.prx").substr(0, 12), "BorderMax 5\n");
  EXPECT_EQ(ObjectState[0], kRejected);
  EXPECT_EQ(ObjectState[1], kAccepted);
  EXPECT_EQ(AcceptedCount, 1);
}

TEST_F(LimitsTest, UnchangedLimitsAreNeitherSavedNorApplied) {
  AddTableObject(kGood);
  ObjectState[0] = kAcceptedMarked;  // a re-application would make it plainly accepted
  QueueKey("Esc");
  RestrictObjects();
  EXPECT_EQ(HelpContext, 80);
  EXPECT_EQ(ObjectState[0], kAcceptedMarked);
  EXPECT_FALSE(std::filesystem::exists("zu.prx"));
}

}  // namespace
}  // namespace zu::test::objview
