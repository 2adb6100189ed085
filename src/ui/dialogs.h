// Choice and input dialogs and the one-line field editor.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zu {

// Returns the index of the answer chosen, or -1 for Esc or the right button.
int16_t AskChoice(const char* question, std::initializer_list<const char*> answers,
                  int16_t firstHighlight);
// 0 confirmed, -1 Esc. `text` must have room for the longest field the prompt leaves
// (37 − prompt length characters and the terminator); longer texts are cut to 81 characters.
int16_t InputText(const char* prompt, char* text);
// Returns 13, 27 or the scan code of an extended key the editor does not handle. `text` must
// have room for `longest` characters and the terminator; the editor keeps at most 83.
int16_t EditLine(int16_t x, int16_t y, int16_t* cursorWord, char* text, int16_t longest);

}  // namespace zu
