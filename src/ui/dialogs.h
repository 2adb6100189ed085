// Choice and input dialogs and the one-line field editor.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zu {

// Returns the index of the answer chosen, or -1 for Esc or the right button.
int16_t AskChoice(const char* question, std::initializer_list<const char*> answers,
                  int16_t firstHighlight);
int16_t InputText(const char* prompt, char* text);  // 0 confirmed, -1 Esc
float InputFloat(const char* prompt, float value);
// Returns 13, 27 or the scan code of an extended key the editor does not handle.
int16_t EditLine(int16_t x, int16_t y, int16_t* cursorWord, char* text, int16_t longest);

}  // namespace zu
