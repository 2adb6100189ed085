// Placeholder until this module is built: defaults only.
#include "ui/layout.h"
namespace zu {
int16_t FaceColor = 7, TextColor = 0, HighlightColor = 15, LightColor = 14, ShadowColor = 3;
int16_t CharWidth = 8, CharHeight = 8;
Rect MenuRect, MenuPanel, ChoiceRect, InputRect, MessageRect, SelectorRect, InfoPanelRect,
    StatusPanel, ImageArea;
void InitLayout() {}
}  // namespace zu
