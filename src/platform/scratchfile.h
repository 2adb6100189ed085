// The scratch file: made new under its name, read and written at offsets (ReadAt, WriteAt), and
// removed by that name when the program is done with it or is ended by a signal, but only while
// the name is still the file's own. One at a time.
#pragma once

#include <cstdio>

namespace zu {

// The file `cp866` made new, open for reading and writing by its owner alone; nullptr when it
// cannot be made. A stale file or a link planted under the name is removed as a name, never
// written through; should one be planted again before the create, the create fails.
FILE* CreateScratchFile(const char* cp866);
// Closes the file and removes its name, when that still names it: a name changed under the
// program belongs to someone else.
void RemoveScratchFile(FILE* file);

}  // namespace zu
