// The messages of a failed TIFF read, shared by the load command and the start-up image argument.
#pragma once

#include <cstdint>

namespace zu {

// The message box for a failed ReadTiff (result -1 … -4); other results show nothing.
void ReportTiffReadError(int16_t result);

}  // namespace zu
