// The file selector's geometry, its drawing, the highlight and the scrolling by whole rows.
#include "ui/selectorview.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics.h"
#include "services/furniture.h"
#include "services/layout.h"

namespace zu {

namespace {

// Fits a grid of name cells and a path line into SelectorRect, then draws and scrolls the entry
// list through it. MeasureSelector's result has to be in the view's grid before DrawSelector,
// which resets top and highlight; MoveHighlight then keeps both in step with the screen. Cells are
// filled row by row, and top stays a multiple of the columns so that scrolling moves whole rows.
constexpr int kNameCells = 12;  // characters a cell is laid out for, besides the gap

int16_t I16(int v) { return static_cast<int16_t>(v); }

int Visible(const SelectorView& v) { return v.grid.columns * v.grid.rows; }

// The list's frame and the path line's frame share the row 2 · cell height − CharHeight.
int FrameSplit(const SelectorGeometry& grid) {
  return SelectorRect.top + 2 * grid.cellHeight - CharHeight;
}

// Entries outside the list or the view are skipped, so callers need not check. With 3 columns and
// top 6, entry 10 has place 4: second row, second column.
void DrawEntry(const SelectorView& v, int index, bool highlighted) {
  const int place = index - v.top;
  if (index >= v.list->count || place < 0 || place >= Visible(v)) return;
  const SelectorGeometry& grid = v.grid;
  const int x = grid.x0 + place % grid.columns * grid.cellWidth;
  const int y = grid.y0 + place / grid.columns * grid.cellHeight;
  setfillstyle(SOLID_FILL, highlighted ? TextColor : FaceColor);
  bar(x, y, x + grid.cellWidth - grid.indent, y + CharHeight + grid.drop);
  setcolor(highlighted ? HighlightColor : TextColor);
  outtextxy(x + grid.indent, y + grid.drop, ShownName(EntryName(*v.list, index)).c_str());
}

int RowTop(const SelectorGeometry& grid, int row) { return grid.y0 + row * grid.cellHeight; }
int ListRight(const SelectorGeometry& grid) {
  return grid.x0 + grid.columns * grid.cellWidth - grid.indent;
}

void DrawRow(const SelectorView& v, int row) {
  // The whole row is cleared first because cells past the last entry draw nothing and would keep
  // their old names.
  FaceBar(v.grid.x0, RowTop(v.grid, row), ListRight(v.grid), RowTop(v.grid, row + 1) - 1);
  for (int column = 0; column < v.grid.columns; ++column)
    DrawEntry(v, v.top + row * v.grid.columns + column, false);
}

// Scrolls by `delta` rows: the rows that stay in view are moved, the others drawn anew.
void ScrollRows(SelectorView& v, int delta) {
  // With 13 rows and delta 2, rows 2 … 12 move up to 0 … 10 and rows 11 and 12 are redrawn. A
  // delta of 13 or more leaves nothing to keep, and all rows are redrawn. The old highlight bar
  // moves along with its row; MoveHighlight erases it afterwards.
  const SelectorGeometry& grid = v.grid;
  const int keep = grid.rows - std::abs(delta);
  v.top = I16(v.top + delta * grid.columns);
  if (keep > 0) {
    const int from = delta > 0 ? delta : 0;
    const int to = delta > 0 ? 0 : -delta;
    MoveScreenRect(grid.x0, I16(RowTop(grid, from)), I16(ListRight(grid)),
                   I16(RowTop(grid, from + keep) - 1), grid.x0, I16(RowTop(grid, to)));
  }
  const int first = delta > 0 ? std::max(keep, 0) : 0;
  const int last = delta > 0 ? grid.rows : std::min(-delta, static_cast<int>(grid.rows));
  for (int row = first; row < last; ++row) DrawRow(v, row);
}

}  // namespace

SelectorGeometry MeasureSelector() {
  const Rect& box = SelectorRect;
  SelectorGeometry grid{};
  // Twelve characters and at least one of gap per column. A width difference of 319 with 8-pixel
  // characters gives 3 columns and a gap of 8. The box must hold at least one column, as
  // MoveHighlight divides by this count.
  grid.columns = I16((box.right - box.left) / CharWidth / 13);
  const int gap =
      (box.right - box.left - grid.columns * kNameCells * CharWidth + 1) / (grid.columns + 1);
  grid.x0 = I16(box.left + gap / 2);
  grid.cellWidth = I16(kNameCells * CharWidth + gap);
  grid.indent = I16(gap / 2 - 1);
  // Two text heights per row, less one row for the path line: 448 pixels at height 16 give 13
  // rows. The 224 pixels left over make 16 gaps of 14, three above the list and one for each row.
  grid.rows = I16((box.bottom - box.top + 1) / CharHeight / 2 - 1);
  const int rowGap = (box.bottom - box.top - (grid.rows + 1) * CharHeight + 1) / (grid.rows + 3);
  grid.y0 = I16(box.top + CharHeight + 3 * rowGap);
  grid.cellHeight = I16(CharHeight + rowGap);
  grid.drop = I16(rowGap / 2 - 1);
  grid.pathX = I16(grid.x0 + grid.indent);
  grid.pathY = I16(grid.y0 - grid.cellHeight - grid.drop - 2);
  grid.pathLength = I16((box.right - box.left) / CharWidth - 2);
  return grid;
}

void ClearPathLine(const SelectorGeometry& grid) {
  const Rect& box = SelectorRect;
  FaceBar(box.left + 3, box.top + 3, box.right - 3, FrameSplit(grid) - 2);
}

void DrawSelector(SelectorView& v, const std::string& pathLine) {
  const Rect& box = SelectorRect;
  FaceBar(box.left, box.top, box.right, box.bottom);
  setcolor(LightColor);
  rectangle(box.left + 2, box.top + 2, box.right - 2, FrameSplit(v.grid) - 1);
  rectangle(box.left + 2, FrameSplit(v.grid) + 1, box.right - 2, box.bottom - 2);
  // A path longer than the line shows its last characters.
  const std::size_t shown = std::min(pathLine.size(), static_cast<std::size_t>(v.grid.pathLength));
  setcolor(ShadowColor);
  outtextxy(v.grid.pathX, v.grid.pathY, pathLine.c_str() + pathLine.size() - shown);
  // DrawEntry places cells relative to top, so it is reset before the loop. An empty list draws no
  // cell, not even a highlighted one.
  v.top = 0;
  v.highlight = 0;
  for (int i = 0; i < Visible(v); ++i) DrawEntry(v, i, i == 0);
}

void MoveHighlight(SelectorView& v, int target) {
  // An empty list would give clamp an upper bound below its lower one.
  if (v.list->count == 0) return;
  target = std::clamp(target, 0, v.list->count - 1);
  const int old = v.top + v.highlight;
  if (target == old) return;
  const int topRow = v.top / v.grid.columns;
  const int row = target / v.grid.columns;
  // Scrolls no further than needed: with 13 rows of 3 and top 0, target 40 lies in row 13, so the
  // list moves one row and the target lands on the bottom one.
  if (row < topRow)
    ScrollRows(v, row - topRow);
  else if (row >= topRow + v.grid.rows)
    ScrollRows(v, row - (topRow + v.grid.rows - 1));
  // Done after scrolling, when the old entry is at its new place; if it has left the view,
  // DrawEntry skips it.
  DrawEntry(v, old, false);
  v.highlight = I16(target - v.top);
  DrawEntry(v, target, true);
}

}  // namespace zu
