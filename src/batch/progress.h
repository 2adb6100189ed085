// The progress of a batch on standard error: a bar redrawn in place on a terminal, one line per
// image otherwise; a failure is a line of its own either way.
#pragma once

#include <string>

namespace zu::batch {

void StartProgress(int total);
// One image ended: `what` says what it gave, or why it failed.
void ImageEnded(const std::string& image, bool failed, const std::string& what);
void EndProgress();

}  // namespace zu::batch
