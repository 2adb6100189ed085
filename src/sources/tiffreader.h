// ReadTiff: the TIFF subset read into the ImageFrame, or into the BinaryPlane for a 1-bit file.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zu {

inline constexpr int16_t kOutsideSubset = -4;  // ReadTiff: the file is not of the subset read

// > 0 the larger side; -1 open, -2 short, -3 memory, -4 format.
[[nodiscard]] int16_t ReadTiff(const char* path);
// The same from a file already open (one named on the command line), which stays open.
[[nodiscard]] int16_t ReadTiffFrom(FILE* file);

}  // namespace zu
