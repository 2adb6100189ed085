// The edition of the builds for Linux: a window, or headless runs driven by a script.
#include "platform/edition.h"

#include "platform/cp866.h"

namespace zu {

const char* EditionLine() {
  return "Версия для Linux: окно SDL2 или работа без экрана по сценарию"_cp;
}

}  // namespace zu
