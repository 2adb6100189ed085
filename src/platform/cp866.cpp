// The run-time conversions between UTF-8 and CP866.
#include "platform/cp866.h"

namespace zu {

std::string Utf8ToCp866(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  // DecodeUtf8 moves i forward itself, so the loop has no step of its own.
  for (std::size_t i = 0; i < utf8.size();) {
    int b = Cp866FromCodePoint(DecodeUtf8(utf8, i));
    // A negative result means CP866 lacks the character; with replacement 0 it is dropped.
    if (b >= 0)
      out.push_back(static_cast<char>(b));
    else if (replacement != 0)
      out.push_back(replacement);
  }
  return out;
}

// Three bytes are enough, as CP866 has no character above U+FFFF. U+0410 becomes D0 90.
static void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (char c : cp866) AppendUtf8(out, CodePointFromCp866(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace zu
