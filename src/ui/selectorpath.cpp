// Splitting the file selector's path line and matching names against its patterns.
#include "ui/selectorpath.h"

namespace zu {

PathParts SplitPath(std::string_view line) {
  const std::size_t slash = line.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view last = line.substr(nameStart);
  const std::size_t dot = last.rfind('.');
  const std::size_t extStart = dot == std::string_view::npos ? last.size() : dot;
  return {std::string(line.substr(0, nameStart)), std::string(last.substr(0, extStart)),
          std::string(last.substr(extStart))};
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

char LowerCp866(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + ('a' - 'A'));
  if (b >= 0x80 && b <= 0x8F) return static_cast<char>(b + 0x20);  // А … П
  if (b >= 0x90 && b <= 0x9F) return static_cast<char>(b + 0x50);  // Р … Я
  if (b >= 0xF0 && b <= 0xF7 && b % 2 == 0) return static_cast<char>(b + 1);  // Ё Є Ї Ў
  return c;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching that returns to the last "*" on a mismatch and lets it take one more
  // character: linear in practice, and never worse than name × pattern.
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || LowerCp866(pattern[p]) == LowerCp866(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace zu
