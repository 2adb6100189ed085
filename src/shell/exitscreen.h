// The framed title printed on the text console when the program ends.
#pragma once

namespace zu {

void PrintExitScreen();

}  // namespace zu
