// Colour roles, font metrics and the layout rectangles, fixed once at start-up.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace zu {

extern int16_t FaceColor, TextColor, HighlightColor, LightColor, ShadowColor;
extern int16_t CharWidth, CharHeight;
extern Rect MenuRect, MenuPanel, ChoiceRect, InputRect, MessageRect, SelectorRect,
    InfoPanelRect, StatusPanel, ImageArea;

void InitLayout();  // from getmaxy and the font; resets the mouse

}  // namespace zu
