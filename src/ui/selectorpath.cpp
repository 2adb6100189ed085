#include "ui/selectorpath.h"

#include <cctype>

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

namespace {

// Only ASCII letters have a case here: CP866 bytes above 127 compare as they are.
bool SameLetter(char a, char b) {
  const auto lower = [](char c) {
    return static_cast<unsigned char>(c) < 128 ? std::tolower(static_cast<unsigned char>(c)) : c;
  };
  return lower(a) == lower(b);
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching that returns to the last "*" on a mismatch and lets it take one more
  // character: linear in practice, and never worse than name × pattern.
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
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
