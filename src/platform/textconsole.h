// The text console used after graphics mode: CP866 text with a text attribute, rows of
// 80 characters; attributes become ANSI colours when standard output is a terminal.
#pragma once

namespace zu {

void textattr(int attribute);
void cputs(const char* cp866);

}  // namespace zu
