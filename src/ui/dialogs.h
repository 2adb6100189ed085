// The choice and input dialogs.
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

}  // namespace zu
