// A grey picture made outside the program's own TIFF reader (an image file converted at
// start-up), and its placing into the ImageFrame.
#pragma once

#include <cstdint>
#include <vector>

namespace zu {

// At most 512 × 512 grey levels, 0 black, rows top first.
struct GreyPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width · height
};

// Into the top-left corner of the ImageFrame, the WorkWindow set to its rectangle, as the
// reader places an 8-bit image: the rest of the frame keeps what it held.
void PlaceGreyPicture(const GreyPicture& picture);

}  // namespace zu
