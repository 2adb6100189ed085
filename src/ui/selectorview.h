// The file selector on the screen: its geometry inside SelectorRect, the path line, the list
// cells with their highlight, and scrolling the list by whole rows.
#pragma once

#include <cstdint>
#include <string>

#include "ui/selectorlist.h"

namespace zu {

struct SelectorGeometry {
  int16_t columns, rows;          // cells in view: 3 × 13 in the standard layout
  int16_t x0, y0;                 // top-left of the first cell
  int16_t cellWidth, cellHeight;
  int16_t indent, drop;           // where a name stands inside its cell
  int16_t pathX, pathY;           // the path line
  int16_t pathLength;             // characters of the path line shown and edited
};

struct SelectorView {
  const EntryList* list;
  SelectorGeometry grid;
  int16_t top;  // first entry in view, a multiple of the columns
  int16_t highlight;  // the highlighted entry, counted from top
};

SelectorGeometry MeasureSelector();
// The whole selector: face, the two frames, the path line and the first rows of the list with
// entry 0 highlighted.
void DrawSelector(SelectorView& v, const std::string& pathLine);
// Clears the inside of the path line's frame.
void ClearPathLine(const SelectorGeometry& grid);
// Moves the highlight to `target` (kept on an existing entry), scrolling by whole rows.
void MoveHighlight(SelectorView& v, int target);

}  // namespace zu
