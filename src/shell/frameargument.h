// The ImageFrame at start-up: allocated, taken from a shared-memory segment named on the
// command line, or allocated and filled from an image file named there.
#pragma once

#include <string>

#include "sources/greypicture.h"

namespace zu {

// Turns an image file that the program's own reader refuses into a grey picture: the host path
// in; false with the reason when it cannot. The executable installs one; without it such a
// file is refused with the reader's message, as the load command refuses it.
using ImageConverter = bool (*)(const std::string& hostPath, GreyPicture& picture,
                                std::string& why);
void SetImageConverter(ImageConverter converter);

// A run that is one of many (each on its own image, with no one to read a message box) wants
// its image or nothing: from then on an image file that cannot be loaded stops the start, with
// the reason, instead of a message over an empty frame.
void RequireImageArgument();

// argc and argv as left by the switches (program name first). True when the ImageFrame is
// ready. False when it is not: `error` then says why for standard error, or is empty when the
// message box has already said "Not free memory".
[[nodiscard]] bool ProvideImageFrame(int argc, char** argv, std::string& error);

}  // namespace zu
