// The file selector's path line (CP866, "/" between directories, no drives): its directory,
// name and extension, and the patterns with "*" and "?" that select file names.
#pragma once

#include <string>
#include <string_view>

namespace zu {

struct PathParts {
  std::string dir;   // up to and including the last "/"; empty without one
  std::string name;  // the last component before its last "."
  std::string ext;   // from the last "." of the last component on; empty without one
};

PathParts SplitPath(std::string_view line);
bool HasWildcard(std::string_view text);
// The lower-case form of a CP866 character: Latin and Cyrillic letters have a case.
char LowerCp866(char c);
// "*" stands for any run of characters, "?" for one; letters match without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace zu
