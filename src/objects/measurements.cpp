// The measurements file. Each object row holds what the object view shows of the object, in
// the world units of the settings at the moment it was measured, and its centroid in pixels.
// The rows are the object buffer's, in its order, so that a spreadsheet's mean over a column is
// the statistics' mean: the objects of earlier images, kept here as they were stored since the
// program keeps only their buffer form, then the last image's stored ones. Rejected objects and
// those without room are in no row. The file is written beside itself and renamed over the old
// one: a reader (a spreadsheet polling it) or a full disk never sees it half written.
#include "objects/measurements.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "objects/features.h"
#include "objects/objectdata.h"
#include "platform/newfiles.h"
#include "services/settings.h"

namespace zu {

namespace {

struct MeasuredObject {
  int image = 0, object = 0;
  float features[kFeatureCount] = {};
  float pixelX = 0, pixelY = 0;
};

std::string FilePath;
// The objects of the ObjectBuffer rows as they were stored, one per row.
std::vector<MeasuredObject> StoredObjects;

constexpr const char* kFeatureUnits[kFeatureCount] = {
    "world", "world", "world^2", "world", "world", "1", "degrees", "world", "world",
};

MeasuredObject Measure(int16_t k) {
  MeasuredObject m;
  m.image = ImageCount;
  m.object = k + 1;
  ViewFeatures(k, m.features);
  m.pixelX = LastImageTable[0][k];
  m.pixelY = LastImageTable[1][k];
  return m;
}

#ifndef __cpp_lib_to_chars
// A standard library without floating-point to_chars (the page's): the fewest significant
// digits that read back as the same value, in a C library that knows no locale but "C".
char* ShortestText(char* text, size_t size, float value) {
  int length = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(text, size, "%.*g", digits, double(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text + length;
}
#endif

// The shortest text that reads back as the same value, with a point whatever the locale.
void AppendNumber(std::string& line, float value) {
  char text[32];
#ifdef __cpp_lib_to_chars
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
#else
  char* end = ShortestText(text, sizeof text, value);
#endif
  line += ',';
  line.append(text, end);
}

}  // namespace

std::string MeasurementsHeader() {
  // Every row is a stored object: the state column stays for the readers of the older files.
  std::string line = "image,object,state";
  for (int f = 0; f < kFeatureCount; ++f)
    line += std::string(",") + FeatureNames[f] + " [" + kFeatureUnits[f] + "]";
  return line + ",X_pixel [pixel],Y_pixel [pixel]\n";
}

namespace {

std::string Line(const MeasuredObject& m) {
  std::string line = std::to_string(m.image) + "," + std::to_string(m.object) + ",accepted";
  for (float value : m.features) AppendNumber(line, value);
  AppendNumber(line, m.pixelX);
  AppendNumber(line, m.pixelY);
  return line + "\n";
}

// The stored rows of the last image follow the committed ones, in object order, as the
// buffer update writes them; returns the number of rows the buffer holds.
int RecordStoredObjects() {
  if (StoredObjects.size() < static_cast<size_t>(ObjectBufferRows))
    StoredObjects.resize(static_cast<size_t>(ObjectBufferRows));
  int row = std::min<int>(CommittedCount, ObjectBufferRows);
  for (int16_t k = 0; k < FoundCount; ++k)
    if (ObjectState[k] == kAccepted && row < ObjectBufferRows) StoredObjects[row++] = Measure(k);
  return row;
}

std::string Contents(int rows) {
  std::string text = MeasurementsHeader();
  for (int row = 0; row < rows; ++row) text += Line(StoredObjects[row]);
  return text;
}

}  // namespace

void KeepMeasurementsIn(const std::string& path) { FilePath = path; }

void ObjectBufferChanged() {
  if (FilePath.empty()) return;
  ReplaceMeasurementsFile(FilePath, Contents(RecordStoredObjects()));
}

bool ReplaceMeasurementsFile(const std::string& path, const std::string& text) {
  const ReplaceResult result = ReplaceHostFile(path, [&text](FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (result == ReplaceResult::kReplaced) return true;
  const int error = errno;
  std::fprintf(stderr, "zu: %s is left as it was: %s\n", path.c_str(), std::strerror(error));
  return false;
}

}  // namespace zu
