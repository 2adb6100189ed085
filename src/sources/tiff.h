// The TIFF subset: reading into the ImageFrame or BinaryPlane, writing the WorkWindow.
#pragma once

#include <cstdint>

namespace zu {

inline constexpr int16_t kOutsideSubset = -4;  // ReadTiff: the file is not of the subset read

int16_t ReadTiff(const char* path);   // > 0 the larger side; -1 open, -2 short, -3 memory, -4 format
int16_t WriteTiff(const char* name);  // 0; -1 create, -2 short write

}  // namespace zu
