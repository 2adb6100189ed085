// Images of any format a photo comes in (JPEG, PNG, WebP, TIFF of any kind) made into a grey
// picture the program can load, and files of the TIFF subset. The decoding itself is a library
// of its own (decoder.h), opened at the first photo.
#pragma once

#include <string>

#include "import/decoder.h"
#include "sources/greypicture.h"

namespace zu::import {

// The file upright (its EXIF orientation applied), 16-bit samples scaled to 8 bits
// (v · 255 / 65535, rounded), colour made grey as the RGB grabber makes it
// ((306 R + 601 G + 117 B + 512) >> 10), black zero, and shrunk to fit 512 × 512 with its shape
// kept (never enlarged). False with the reason when it cannot be had, the decoder's absence
// among them.
[[nodiscard]] bool ImportPicture(const std::string& path, GreyPicture& picture,
                                 std::string& why);

// ImportPicture for an image named at start-up, a file known to be readable. The program then
// shows only its own reader's refusal, so a decoder that cannot be loaded is said on standard
// error as well.
[[nodiscard]] bool ImportStartUpPicture(const std::string& path, GreyPicture& picture,
                                        std::string& why);

// The picture as a file of the subset the program reads: uncompressed 8-bit grey levels in
// one strip behind the header its own writer writes.
[[nodiscard]] bool WriteSubsetTiff(const std::string& path, const GreyPicture& picture,
                                   std::string& why);

// zu --import IN OUT: the exit status, the reason on standard error when it fails.
int ImportCommand(const std::string& in, const std::string& out);

}  // namespace zu::import
