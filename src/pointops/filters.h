// The filtering command: background equalization of the frame and impulse suppression.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t FilterChoice, MaskChoice;
extern uint16_t SuppressThreshold;

int16_t FilterCommand();  // 1 a filter ran (or the threshold dialog was cancelled), else 0
uint8_t FrameMean();
void BuildMap64(int8_t* map, uint8_t globalMean);
void BuildMap128(int8_t* map, uint8_t globalMean);
void SubtractMap(const int8_t* map);
void SuppressWindow(uint16_t threshold);  // the filter itself, on the WorkWindow

}  // namespace zu
