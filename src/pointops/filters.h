// The filtering command: background equalization of the frame or impulse suppression of the
// WorkWindow, and their settings.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t FilterChoice, MaskChoice;
extern uint16_t SuppressThreshold;

int16_t FilterCommand();  // 1 a filter ran (or the threshold dialog was cancelled), else 0

}  // namespace zu
