// The load and save commands.
#pragma once

#include <cstdint>

namespace zu {

extern char SaveFileName[40];  // "noname" at start

int16_t LoadCommand();  // 1 read, 0 failed (after the message), -5 no file chosen
void SaveCommand();

}  // namespace zu
