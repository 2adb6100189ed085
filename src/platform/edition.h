// Which edition of the program this build is, in the words of the exit screen.
#pragma once

namespace zu {

// The line of the exit screen that names the edition (CP866, at most 78 characters).
const char* EditionLine();

}  // namespace zu
