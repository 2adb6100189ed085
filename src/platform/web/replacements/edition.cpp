// The edition of the page: the program in a browser tab.
#include "platform/edition.h"

#include "platform/cp866.h"

namespace zu {

const char* EditionLine() {
  return "Версия для браузера: программа на веб-странице"_cp;
}

}  // namespace zu
