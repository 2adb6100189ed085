// The program's file names are CP866; the host file system speaks UTF-8.
#pragma once

#include <cstdio>
#include <string>

namespace zu {

std::string HostPath(const char* cp866);          // CP866 → UTF-8
std::string ProgramPath(const std::string& utf8);  // UTF-8 → CP866, "?" for what CP866 lacks
FILE* OpenFile(const char* cp866, const char* mode);
int RemoveFile(const char* cp866);
// The host path of a file the program ships (its help file): beside the installed program, in
// the data folder of its prefix; in a build tree that was never installed, the source's assets.
std::string InstalledFilePath(const char* cp866);

}  // namespace zu
