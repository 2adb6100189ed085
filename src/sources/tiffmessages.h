// The messages of a failed TIFF read, shared by the load command and the start-up image argument.
#pragma once

#include <cstdint>

namespace zu {

// The message box for a failed ReadTiff (result -1 … -4); other results show nothing.
void ReportTiffReadError(int16_t result);
// The text of that message, in code page 866 (all ASCII, so it reads the same on standard
// error); nullptr when the result is no failure.
const char* TiffReadErrorText(int16_t result);

}  // namespace zu
