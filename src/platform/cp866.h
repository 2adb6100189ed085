// Code page 866: the byte encoding of every text the program draws, compares or stores.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zu {

// Unicode code point of each CP866 byte 128 … 255 (bytes below 128 are ASCII).
inline constexpr std::array<char32_t, 128> kCp866High = {
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};

// The CP866 byte of a code point, or -1 when the code page cannot hold it.
constexpr int Cp866FromCodePoint(char32_t cp) {
  if (cp < 128) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp866High.size(); ++i)
    if (kCp866High[i] == cp) return static_cast<int>(128 + i);
  return -1;
}

constexpr char32_t CodePointFromCp866(uint8_t byte) {
  return byte < 128 ? char32_t(byte) : kCp866High[byte - 128];
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Malformed input yields U+FFFD,
// overlong forms included: decoded, they would turn into "/" or NUL behind a check that saw
// none.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<uint8_t>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
  return cp < kShortest[extra] ? U'\uFFFD' : cp;
}

// A UTF-8 string literal captured as a template argument, converted to CP866 at compile time.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <Utf8Literal S>
struct Cp866Literal {
  static constexpr auto Convert() {
    std::array<char, sizeof(S.bytes)> out{};
    std::string_view in(S.bytes, sizeof(S.bytes) - 1);
    std::size_t o = 0;
    for (std::size_t i = 0; i < in.size();) {
      int b = Cp866FromCodePoint(DecodeUtf8(in, i));
      if (b < 0) throw "character outside code page 866";
      out[o++] = static_cast<char>(b);
    }
    out[o] = 0;
    return out;
  }
  static constexpr auto value = Convert();
};

// "Загрузить"_cp is the CP866 form of the literal, a NUL-terminated string in static storage.
template <Utf8Literal S>
constexpr const char* operator""_cp() {
  return Cp866Literal<S>::value.data();
}

// Run-time conversions for typed text, file names and terminal output.
// Characters CP866 cannot hold become `replacement` (or are dropped when it is 0).
std::string Utf8ToCp866(std::string_view utf8, char replacement = '?');
std::string Cp866ToUtf8(std::string_view cp866);

}  // namespace zu
