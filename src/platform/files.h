// The program's files at the host file system: their names are CP866, the host speaks UTF-8;
// the current directory holds them, as on DOS, with the installed assets behind it. Also what
// is asked of a file beyond a stream: its kind, its removal, reads and writes past the buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace zu {

std::string HostPath(const char* cp866);          // CP866 → UTF-8
std::string ProgramPath(const std::string& utf8);  // UTF-8 → CP866, "?" for what CP866 lacks
// Whether anything (a file, a folder, a link even if dangling) has this host (UTF-8) name.
bool HostPathExists(const char* host);

// The host (UTF-8) path of the file or directory that `cp866` names. A name that CP866 cannot
// show reaches the program with "?" in place of the characters it lacks, and still has to name
// its file: when the plain conversion names nothing, each component that does not exist is
// looked up among the entries of its directory by the CP866 form of their names (of several
// alike, the first in byte order). Returns the plain conversion when that fails too.
std::string ExistingHostPath(const char* cp866);

// The opens for reading never wait, whatever the name holds: the file is opened without
// blocking and looked at before a byte is read, so that neither a FIFO with no writer nor a
// device holds the program. A program file is a regular file; anything else (a folder, a pipe,
// a socket, a device) is refused as a file that cannot be opened: null, errno EISDIR for a
// folder and ENXIO for the others.
[[nodiscard]] FILE* OpenFile(const char* cp866);
// A file that exists, by its name as the program shows it (see ExistingHostPath).
[[nodiscard]] FILE* OpenExistingFile(const char* cp866);
// From the current directory, or when that cannot be opened, the copy installed with the
// program (the help file).
[[nodiscard]] FILE* OpenFileOrInstalled(const char* cp866);
// The whole file, when it holds at most `bound` bytes (the largest valid file of its kind), as a
// stream in memory: a file that goes on and on is refused (errno EFBIG) instead of being read.
[[nodiscard]] FILE* OpenBoundedFile(const char* cp866, std::size_t bound);

// What a file the user names on the command line is refused as, and the most a pipe may send.
inline constexpr const char* kNotRegularFile = "not a regular file";
inline constexpr std::size_t kLargestPipedInput = std::size_t(1) << 30;
inline constexpr int kPipeQuietLimitMs = 10000;
// A file the user named on the command line (UTF-8): a regular file, or a pipe that is read
// whole (`<(...)`, /dev/stdin) until its last writer closes it. A pipe with no writer is an empty
// file; one that sends more than kLargestPipedInput bytes, or nothing for kPipeQuietLimitMs, is
// refused. What was read from a pipe is held in an anonymous file, which `readFrom` names for
// as long as the stream is open (a regular file keeps its own name). Null when refused, with
// `why` saying why: the system's reason, kNotRegularFile, or what the pipe did.
// A name the open file can be opened again by, whatever its own name holds: a library that
// reads options out of a file name ("photo[1].png") finds none there, and it reads the very
// file that was opened and checked.
std::string NameOfOpenFile(FILE* file);
[[nodiscard]] FILE* OpenNamedInput(const std::string& host, std::string& readFrom,
                                   std::string& why);
// The host path of a file the program ships (its help file): beside the installed program, in
// the data folder of its prefix; in a build tree that was never installed, the source's assets.
std::string InstalledFilePath(const char* cp866);
// The folder that holds the running program's executable (a host path); empty when the system
// does not say.
std::string ProgramFolder();

// A regular file: neither a directory, nor a device, nor a pipe. The host name is followed
// through links.
bool IsRegularHostFile(const char* host);
// Removes the file of that host name (such as a name read from a directory); a directory is
// left alone. False when nothing was removed.
bool RemoveHostFile(const char* host);

// A new folder below the system's temporary folder, "zu-LABEL-XXXXXX", that only this user may
// enter; empty when none can be made, `why` then naming the folder and the reason.
std::string MakePrivateFolder(const std::string& label, std::string& why);

// `count` bytes at `offset` of the file, straight through its descriptor past the stream's
// buffer, in as many calls as the system needs; false when the file ends or the system fails
// first.
bool ReadAt(FILE* file, uint8_t* bytes, std::size_t count, int64_t offset);
bool WriteAt(FILE* file, const uint8_t* bytes, std::size_t count, int64_t offset);
// Every byte of `parts`, one after another, at the descriptor's position past the stream's
// buffer: as few system calls as the system allows, each of them given all the parts left.
bool WriteGathered(FILE* file, std::span<const std::span<const uint8_t>> parts);

}  // namespace zu
