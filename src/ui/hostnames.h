// The host file behind a CP866 name: a name that CP866 cannot show reaches the program with "?"
// in place of the characters it lacks, and still has to name its file.
#pragma once

#include <string>

namespace zu {

// The host (UTF-8) path of the file or directory that `cp866` names. When the plain conversion
// names nothing, each component that does not exist is looked up among the entries of its
// directory by the CP866 form of their names (of several alike, the first in byte order).
// Returns the plain conversion when that fails too.
std::string ExistingHostPath(const char* cp866);

}  // namespace zu
