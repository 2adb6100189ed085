// The colour roles, the font metrics and the layout rectangles, placed once by InitLayout.
#include "services/layout.h"

#include "services/keys.h"

namespace zu {

int16_t FaceColor = 7, TextColor = 0, HighlightColor = 15, LightColor = 14, ShadowColor = 3;
int16_t CharWidth = 8, CharHeight = 8;
Rect MenuRect, MenuPanel, ChoiceRect, InputRect, MessageRect, SelectorRect, InfoPanelRect,
    StatusPanel, ImageArea;

// Horizontal positions are fixed for the 640-pixel screen; vertical ones follow the bottom row
// and the font, so that a taller font or another screen height keeps every dialog on screen.
void InitLayout() {
  const int16_t y = static_cast<int16_t>(getmaxy());
  CharWidth = static_cast<int16_t>(textwidth("O"));
  CharHeight = static_cast<int16_t>(textheight("O"));
  const int16_t h = CharHeight;
  const int16_t half = y / 2;
  const int16_t quarter = half / 2;

  MenuRect = {491, half, 630, static_cast<int16_t>(y - 12)};
  MenuPanel = {static_cast<int16_t>(MenuRect.left - 9), static_cast<int16_t>(MenuRect.top - 12),
               static_cast<int16_t>(MenuRect.right + 9),
               static_cast<int16_t>(MenuRect.bottom + 12)};
  ChoiceRect = {180, half, 419, static_cast<int16_t>(half + 4 * h + 23)};
  InputRect = {160, half, 479, static_cast<int16_t>(half + 2 * h + 23)};
  MessageRect = {220, half, 419, static_cast<int16_t>(half + 2 * h + 23)};
  SelectorRect = {160, quarter, 479, static_cast<int16_t>(3 * quarter)};
  InfoPanelRect = {482, static_cast<int16_t>(5 * h + 2), 637, static_cast<int16_t>(half - 14)};
  StatusPanel = {480, 0, 639, static_cast<int16_t>(5 * h - 1)};
  ImageArea = {0, 0, 479, y};

  ResetMouse();
}

}  // namespace zu
