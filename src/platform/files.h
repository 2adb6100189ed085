// The program's files at the host file system: their names are CP866, the host speaks UTF-8;
// the current directory holds them, as on DOS, with the installed assets behind it.
#pragma once

#include <cstdio>
#include <string>

namespace zu {

std::string HostPath(const char* cp866);          // CP866 → UTF-8
std::string ProgramPath(const std::string& utf8);  // UTF-8 → CP866, "?" for what CP866 lacks

// The host (UTF-8) path of the file or directory that `cp866` names. A name that CP866 cannot
// show reaches the program with "?" in place of the characters it lacks, and still has to name
// its file: when the plain conversion names nothing, each component that does not exist is
// looked up among the entries of its directory by the CP866 form of their names (of several
// alike, the first in byte order). Returns the plain conversion when that fails too.
std::string ExistingHostPath(const char* cp866);

FILE* OpenFile(const char* cp866, const char* mode);
// A file that exists, by its name as the program shows it (see ExistingHostPath).
FILE* OpenExistingFile(const char* cp866, const char* mode);
// From the current directory, or when that cannot be opened, the copy installed with the
// program (the help file).
FILE* OpenFileOrInstalled(const char* cp866, const char* mode);
int RemoveFile(const char* cp866);
// The host path of a file the program ships (its help file): beside the installed program, in
// the data folder of its prefix; in a build tree that was never installed, the source's assets.
std::string InstalledFilePath(const char* cp866);
// The folder that holds the running program's executable (a host path); empty when the system
// does not say.
std::string ProgramFolder();

}  // namespace zu
