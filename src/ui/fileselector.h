// The file selector: pick an existing file by pattern, walking directories.
#pragma once

#include <cstdint>

namespace zu {

// 0 chosen (result holds the full path, CP866), -1 cancelled, 1 no memory.
int16_t FileSelector(const char* pattern, char* result, int resultSize);

}  // namespace zu
