// The messages of a failed TIFF read, shared by the load command and the start-up image argument.
#include "sources/tiffmessages.h"

#include "platform/cp866.h"
#include "services/messagebox.h"

namespace zu {

void ReportTiffReadError(int16_t result) {
  switch (result) {
    case -1: MessageBox("Error name"_cp); break;
    case -2: MessageBox("Read error"_cp); break;
    case -3: MessageBox("No free memory"_cp); break;
    case -4: MessageBox("Uncompatible format"_cp); break;
    default: break;
  }
}

}  // namespace zu
