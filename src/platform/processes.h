// Other processes of this machine: the executable started again in a folder of its own, waited
// for in the order the runs end, and what the machine offers them (processors, a terminal).
#pragma once

#include <string>
#include <vector>

namespace zu {

// The file this process was started from, for starting it again; empty when it cannot be had.
std::string OwnExecutable();

// The processors this process may run on.
int ProcessorCount();

// Whether standard error is a terminal, which a progress bar can redraw in place.
bool StandardErrorIsTerminal();

// Starts `arguments` (the executable first, no search of PATH) in `folder`, its standard input
// from /dev/null, its standard output discarded and its standard error into the file
// `errorFile` (made anew). The process's id, or -1 with the reason in `why`.
int StartProcess(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::string& errorFile, std::string& why);

struct EndedProcess {
  int id = -1;
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // that signal
};

// Waits for any process this one started to end. False when none is left.
bool WaitForAnyProcess(EndedProcess& ended);

}  // namespace zu
