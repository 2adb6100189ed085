// The program in a browser tab: the page's backend, the font packed with the page, the program's
// own arguments as the page passes them, and the measurements file kept in the working folder.
#include <cstdio>
#include <memory>
#include <string>

#include "objects/measurements.h"
#include "platform/backend.h"
#include "platform/font.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_backend.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::unique_ptr<zu::Backend> backend = zu::MakeWebBackend();
  zu::SetBackend(backend.get());
  std::string error;
  int status = 1;
  zu::KeepMeasurementsIn(ZU_WEB_MEASUREMENTS);
  if (zu::LoadFont(ZU_WEB_FONT, error)) status = zu::ProgramMain(argc, argv);
  else std::fprintf(stderr, "zu: %s\n", error.c_str());
  zu_page_program_ended(status);
  return status;
}
