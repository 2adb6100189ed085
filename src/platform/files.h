// The program's file names are CP866; the host file system speaks UTF-8.
#pragma once

#include <cstdio>
#include <string>

namespace zu {

std::string HostPath(const char* cp866);          // CP866 → UTF-8
std::string ProgramPath(const std::string& utf8);  // UTF-8 → CP866, "?" for what CP866 lacks
FILE* OpenFile(const char* cp866, const char* mode);
int RemoveFile(const char* cp866);

// A file written from its start over whatever it held: an existing file keeps its pages or
// blocks, which the new bytes overwrite, instead of having them freed at the open and taken anew
// by the writes. CloseRewrittenFile cuts a regular file where the writing ended and closes it;
// false when the last bytes could not go out or the file could not be cut.
FILE* OpenFileToRewrite(const char* cp866);
bool CloseRewrittenFile(FILE* file);

}  // namespace zu
