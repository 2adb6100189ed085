// The ImageFrame at start-up: allocated, taken from a shared-memory segment named on the
// command line, or allocated and filled from an image file named there.
#pragma once

#include <string>

namespace zu {

// argc and argv as left by the switches (program name first). True when the ImageFrame is
// ready. False when it is not: `error` then says why for standard error, or is empty when the
// message box has already said "Not free memory".
bool ProvideImageFrame(int argc, char** argv, std::string& error);

}  // namespace zu
