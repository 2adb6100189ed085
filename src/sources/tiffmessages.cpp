// The messages of a failed TIFF read, shared by the load command and the start-up image argument.
#include "sources/tiffmessages.h"

#include "platform/cp866.h"
#include "services/messagebox.h"

namespace zu {

const char* TiffReadErrorText(int16_t result) {
  switch (result) {
    case -1: return "Error name"_cp;
    case -2: return "Read error"_cp;
    case -3: return "No free memory"_cp;
    case -4: return "Uncompatible format"_cp;
    default: return nullptr;
  }
}

void ReportTiffReadError(int16_t result) {
  if (const char* text = TiffReadErrorText(result)) MessageBox(text);
}

}  // namespace zu
