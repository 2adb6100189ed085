// A decoded grey picture copied into the ImageFrame, the working window set to its size.
#include "sources/greypicture.h"

#include <cstring>

#include "services/imageframe.h"
#include "services/workwindow.h"

namespace zu {

void PlaceGreyPicture(const GreyPicture& picture) {
  // Frame rows lie kFrameSize apart: row 2 of a 100-wide picture moves from byte 200 to 1024.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(ImageFrame + kFrameSize * y, picture.pixels.data() + picture.width * y,
                static_cast<size_t>(picture.width));
  WorkWindow = {0, 0, static_cast<int16_t>(picture.width - 1),
                static_cast<int16_t>(picture.height - 1)};
}

}  // namespace zu
