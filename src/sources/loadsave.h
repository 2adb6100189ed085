// The load and save commands.
#pragma once

#include <cstdint>

namespace zu {

extern char SaveFileName[40];  // "noname" at start

int16_t LoadCommand();  // 1 read, 0 failed (after the message), -5 no file chosen
void SaveCommand();
// The message box for a failed ReadTiff (result -1 … -4); other results show nothing.
void ReportTiffReadError(int16_t result);

}  // namespace zu
