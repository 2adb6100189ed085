// WriteTiff: the WorkWindow written as a TIFF file, 8-bit, or 1-bit from the BinaryPlane.
#pragma once

#include <cstdint>

namespace zu {

[[nodiscard]] int16_t WriteTiff(const char* name);  // 0; -1 create, -2 short write

}  // namespace zu
