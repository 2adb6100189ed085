// The measurements file: a CSV copy of the object data, replaced whole whenever it changes.
#pragma once

#include <string>

namespace zu {

// From the command line: keep the file at this host path (UTF-8) equal to the object data.
// An empty path keeps no file.
void KeepMeasurementsIn(const std::string& path);

// The file's first row, which names the columns and their units (with its line end).
std::string MeasurementsHeader();

// Called whenever the ObjectBuffer or the states of the last image's objects have changed.
void ObjectBufferChanged();

// Replaces the file at `path` whole with `text`; false, said on standard error, when the old
// file is left as it was.
bool ReplaceMeasurementsFile(const std::string& path, const std::string& text);

}  // namespace zu
