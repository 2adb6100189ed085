// The text console: the 80-column wrap, and text attributes as ANSI colours on a terminal.
#include "platform/textconsole.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp866.h"

namespace zu {

namespace {

constexpr int kColumns = 80;

struct TextConsole {
  int attribute = 7;
  int column = 0;
  bool colourShown = false;  // the terminal has been given the attribute's colours
};

TextConsole console;

bool OnTerminal() { return isatty(fileno(stdout)) != 0; }

// The ANSI form of a text attribute: the console's colour order is blue-green-red, ANSI's
// red-green-blue; the bright bit of the foreground selects the bright colours.
std::string AnsiColours(int attribute) {
  static constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int foreground = attribute & 15, background = (attribute >> 4) & 7;
  int fg = (foreground & 8 ? 90 : 30) + kAnsiOrder[foreground & 7];
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(40 + kAnsiOrder[background]) + "m";
}

void NewLine(std::string& out, bool terminal) {
  // The colours end before the line break, so that the terminal does not paint the rest of the
  // row beyond column 80.
  if (terminal && console.colourShown) {
    out += "\x1b[0m";
    console.colourShown = false;
  }
  out += '\n';
  console.column = 0;
}

}  // namespace

void textattr(int attribute) {
  console.attribute = attribute & 0xFF;
  console.colourShown = false;
}

void cputs(const char* cp866) {
  if (cp866 == nullptr) return;
  bool terminal = OnTerminal();
  std::string out;
  for (const char* p = cp866; *p != 0; ++p) {
    char c = *p;
    if (c == '\n') {
      NewLine(out, terminal);
    } else if (c == '\r') {
      // A plain text stream cannot go back to the start of a row; a terminal can.
      if (terminal) out += '\r';
      console.column = 0;
    } else {
      if (terminal && !console.colourShown) {
        out += AnsiColours(console.attribute);
        console.colourShown = true;
      }
      out += Cp866ToUtf8(std::string_view(p, 1));
      // Like the console, the cursor moves to the next row after the 80th character.
      if (++console.column == kColumns) NewLine(out, terminal);
    }
  }
  if (terminal && console.colourShown) {
    out += "\x1b[0m";
    console.colourShown = false;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace zu
