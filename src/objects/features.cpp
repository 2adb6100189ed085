// Measurement of one object and the world and buffer forms of its features.
#include "objects/features.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "objects/objectdata.h"
#include "services/imageframe.h"
#include "services/settings.h"

namespace zu {

namespace {

// Turns the moment sums and outline of one object into seven pixel-based values, then converts
// such stored values for display, limit tests and the buffer. MeasureObject does the first step,
// and FillObject stores its row in LastImageTable. The later functions read that table by row and
// apply Scale, Direct, ShiftX and ShiftY at the time of the call, so new settings need no new
// measurement. SetStepWeights has to run before measuring, or knight steps count 2.2 in the
// perimeter.
constexpr float kKnightUnset = 2.2f;
constexpr float kRoot3 = 1.7320508f;
constexpr float kPi32 = 3.1415927f;
constexpr float kDegreesPerRadian32 = 57.29578f;
constexpr double kPi = std::numbers::pi;

}  // namespace

// Knight steps start at 2.2 and become √3 when the tables are first taken; the tracer keeps
// one point in three, so no step is longer than three pixels in either direction.
float StepWeights[56] = {
    4.2f, 3.8f,         3.4f,         3, 3.4f,         3.8f,         4.2f, 0,
    3.8f, 3.4f,         kKnightUnset, 2, kKnightUnset, 3.4f,         3.8f, 0,
    3.4f, kKnightUnset, 1.4f,         1, 1.4f,         kKnightUnset, 3.4f, 0,
    3,    2,            1,            0, 1,            2,            3,    0,
    3.4f, kKnightUnset, 1.4f,         1, 1.4f,         kKnightUnset, 3.4f, 0,
    3.8f, 3.4f,         kKnightUnset, 2, kKnightUnset, 3.4f,         3.8f, 0,
    4.2f, 3.8f,         3.4f,         3, 3.4f,         3.8f,         4.2f, 0,
};

const char* const FeatureNames[kFeatureCount] = {
    "X_centr", "Y_centr", "Area", "Perimtr", "Radius", "KForm", "Direct", "MinAxis", "MaxAxis",
};

void SetStepWeights() {
  // A product of ±2 picks just the eight knight steps: dx = 1, dy = −2 writes entry 8 · 1 + 4 =
  // 12.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (std::abs(dx * dy) == 2) StepWeights[8 * (dy + 3) + dx + 3] = kRoot3;
}

namespace {

float StepWeight(const int16_t* from, const int16_t* to) {
  // From (10, 20) to (12, 19) the step is (2, −1), entry 8 · 2 + 5 = 21, a knight step.
  return StepWeights[8 * (to[1] - from[1] + 3) + (to[0] - from[0] + 3)];
}

// The closed outline, starting from the 32-bit π and rounded to 32 bits after every step.
float Perimeter(const int16_t* points, int32_t pointCount) {
  float perimeter = kPi32;
  for (int32_t k = 1; k < pointCount; ++k)
    perimeter = static_cast<float>(perimeter + StepWeight(points + 2 * (k - 1), points + 2 * k));
  // The closing step leads back to the seed. With a single point it is (0, 0) with weight 0, and
  // the perimeter stays π.
  const int16_t* last = points + 2 * (pointCount - 1);
  return static_cast<float>(perimeter + StepWeight(last, points));
}

// Extents across (small) and along (large) the direction, over the seed and every second
// point after it.
void Axes(double theta, const int16_t* points, int32_t pointCount, float& small, float& large) {
  float s = static_cast<float>(std::sin(theta));
  float c = static_cast<float>(std::cos(theta));
  float uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
  for (int32_t k = 0; k < pointCount; k += 2) {
    double x = points[2 * k], y = points[2 * k + 1];
    float u = static_cast<float>(x * s - y * c);
    float v = static_cast<float>(y * s + x * c);
    uMin = std::min(uMin, u);
    uMax = std::max(uMax, u);
    vMin = std::min(vMin, v);
    vMax = std::max(vMax, v);
  }
  // Extents run between pixel centres, so 1 is added for the pixel itself: x from 10 to 19 at θ =
  // 0 gives 10, and no axis is below 1.
  small = static_cast<float>(double(uMax) - uMin + 1);
  large = static_cast<float>(double(vMax) - vMin + 1);
}

}  // namespace

// The sums enter in extended precision, where they and their products are exact; the central
// moments are then kept as 64-bit reals.
void MeasureObject(const MomentSums& sums, const int16_t* points, int32_t pointCount,
                   float row[7]) {
  // n must not be 0; FillObject turns away sums with n below 2.
  long double n = sums.n, sx = sums.sx, sy = sums.sy;
  row[0] = static_cast<float>(sx / n);
  // Only this value is flipped to y upward; the moments and the outline both keep y downward, so θ
  // fits the points given to Axes.
  row[1] = static_cast<float>(kFrameSize - 1 - sy / n);
  // Flood sums only the pixels of the checkerboard colour opposite the seed's, hence the doubling:
  // a 3 × 3 square seeded at a corner has n = 4 and area 8.
  row[2] = static_cast<float>(2 * n);
  double mxy = static_cast<double>(sums.sxy - sx * sy / n);
  double mxx = static_cast<double>(sums.sxx - sx * sx / n);
  double myy = static_cast<double>(sums.syy - sy * sy / n);
  double theta = 0;
  if (mxy != 0 || mxx - myy != 0) {
    // The moments are not divided by n, which would cancel in the ratio. Half of atan2 lies
    // between −π/2 and π/2, and adding π for a negative mxy brings θ into 0 to π: mxy = −5 with
    // mxx = myy gives −π/4, then 3π/4.
    theta = std::atan2(2 * mxy, mxx - myy) / 2;
    if (mxy < 0) theta += kPi;
  }
  row[3] = Perimeter(points, pointCount);
  row[4] = static_cast<float>(theta);
  Axes(theta, points, pointCount, row[5], row[6]);
}

void WorldPosition(float x, float y, float& wx, float& wy) {
  float cosDirect = static_cast<float>(std::cos(double(Direct)));
  float sinDirect = static_cast<float>(std::sin(double(Direct)));
  // Rotates by −Direct before scaling and shifting: with Direct = π/2, (0, 1) turns to (1, 0).
  wx = static_cast<float>((double(x) * cosDirect + double(y) * sinDirect) * Scale + ShiftX);
  wy = static_cast<float>((double(y) * cosDirect - double(x) * sinDirect) * Scale + ShiftY);
}

float ShapeFactor(float perimeter, float area) {
  // Perimeter over the circumference of a circle of equal area: 40 and 100 give about 1.13. Scale
  // cancels if both are in the same units; the area must be positive.
  float k = static_cast<float>(perimeter / (2 * std::sqrt(kPi * area)));
  return k < 1 ? 1 : k;
}

float BufferRadius(float area) { return static_cast<float>(std::sqrt(area / kPi)); }

namespace {

float Table(int column, int16_t k) { return LastImageTable[column][k]; }

float Scaled(int column, int16_t k) { return static_cast<float>(double(Table(column, k)) * Scale); }

float WorldArea(int16_t k) {
  // An area takes Scale twice: 200 pixels at Scale 0.5 make 50.
  return static_cast<float>(double(Table(2, k)) * Scale * Scale);
}

}  // namespace

void ViewFeatures(int16_t k, float values[kFeatureCount]) {
  WorldPosition(Table(0, k), Table(1, k), values[kXCentr], values[kYCentr]);
  values[kArea] = WorldArea(k);
  values[kPerimtr] = Scaled(3, k);
  double radius = std::sqrt(Table(2, k) / kPi);
  values[kRadius] = static_cast<float>(radius * Scale);
  // Uses the radius still in pixels, to match the unscaled perimeter.
  float kForm = static_cast<float>(Table(3, k) / radius / kPi / 2);
  values[kKForm] = kForm < 1 ? 1 : kForm;
  values[kDirect] = static_cast<float>((double(Table(4, k)) - Direct) * 180 / kPi);
  values[kMinAxis] = Scaled(5, k);
  values[kMaxAxis] = Scaled(6, k);
}

void LimitFeatures(int16_t k, float values[9]) {
  WorldPosition(Table(0, k), Table(1, k), values[0], values[1]);
  values[2] = WorldArea(k);
  values[3] = Scaled(3, k);
  double angle = double(Table(4, k)) - Direct;
  // An axis repeats every π, so 0.5 − 1.0 = −0.5 becomes about 2.64. One shift is enough only
  // while the difference lies between −π and 2π.
  if (angle < 0) angle += kPi;
  if (angle > kPi) angle -= kPi;
  values[4] = static_cast<float>(angle);
  values[5] = Scaled(5, k);
  values[6] = Scaled(6, k);
  // Reads values[3] and values[2], so those must be set first, as must both axes for the ratio
  // below.
  values[7] = ShapeFactor(values[3], values[2]);
  values[8] = static_cast<float>(double(values[6]) / values[5]);
}

void BufferRow(int16_t k, float row[7]) {
  WorldPosition(Table(0, k), Table(1, k), row[0], row[1]);
  row[2] = WorldArea(k);
  row[3] = Scaled(3, k);
  // Direct is not subtracted here, unlike in ViewFeatures, though the position above is rotated by
  // it.
  row[4] = static_cast<float>(double(Table(4, k)) * kDegreesPerRadian32);
  row[5] = Scaled(5, k);
  row[6] = Scaled(6, k);
}

}  // namespace zu
