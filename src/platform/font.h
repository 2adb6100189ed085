// The 8 × 8 CP866 bitmap font, read at start-up from a PSF file (gzip-compressed or plain).
#pragma once

#include <cstdint>
#include <string>

namespace zu {

// The default path is the console-data font; ZU_FONT overrides it.
std::string DefaultFontPath();
// Loads the font; on failure returns false and `error` says what is wrong with which file.
[[nodiscard]] bool LoadFont(const std::string& path, std::string& error);
// Row bits of glyph `ch`, row 0 at the top, bit 7 the leftmost pixel.
const uint8_t* Glyph(uint8_t ch);

}  // namespace zu
