// The file selector's geometry, its drawing, the highlight and the scrolling by whole rows.
#include "ui/selectorview.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics.h"
#include "ui/furniture.h"
#include "ui/layout.h"

namespace zu {

namespace {

constexpr int kNameCells = 12;  // characters a cell is laid out for, besides the gap

int16_t I16(int v) { return static_cast<int16_t>(v); }

int Visible(const SelectorView& v) { return v.g.columns * v.g.rows; }

// The list's frame and the path line's frame share the row 2 · cell height − CharHeight.
int FrameSplit(const SelectorGeometry& g) { return SelectorRect.top + 2 * g.cellHeight - CharHeight; }

void DrawEntry(const SelectorView& v, int index, bool highlighted) {
  const int place = index - v.top;
  if (index >= v.list->count || place < 0 || place >= Visible(v)) return;
  const SelectorGeometry& g = v.g;
  const int x = g.x0 + place % g.columns * g.cellWidth;
  const int y = g.y0 + place / g.columns * g.cellHeight;
  setfillstyle(SOLID_FILL, highlighted ? TextColor : FaceColor);
  bar(x, y, x + g.cellWidth - g.indent, y + CharHeight + g.drop);
  setcolor(highlighted ? HighlightColor : TextColor);
  outtextxy(x + g.indent, y + g.drop, ShownName(EntryName(*v.list, index)).c_str());
}

int RowTop(const SelectorGeometry& g, int row) { return g.y0 + row * g.cellHeight; }
int ListRight(const SelectorGeometry& g) { return g.x0 + g.columns * g.cellWidth - g.indent; }

void DrawRow(const SelectorView& v, int row) {
  FaceBar(v.g.x0, RowTop(v.g, row), ListRight(v.g), RowTop(v.g, row + 1) - 1);
  for (int c = 0; c < v.g.columns; ++c) DrawEntry(v, v.top + row * v.g.columns + c, false);
}

// Scrolls by `delta` rows: the rows that stay in view are moved, the others drawn anew.
void ScrollRows(SelectorView& v, int delta) {
  const SelectorGeometry& g = v.g;
  const int keep = g.rows - std::abs(delta);
  v.top = I16(v.top + delta * g.columns);
  if (keep > 0) {
    const int from = delta > 0 ? delta : 0;
    const int to = delta > 0 ? 0 : -delta;
    MoveScreenRect(g.x0, I16(RowTop(g, from)), I16(ListRight(g)), I16(RowTop(g, from + keep) - 1),
                   g.x0, I16(RowTop(g, to)));
  }
  const int first = delta > 0 ? std::max(keep, 0) : 0;
  const int last = delta > 0 ? g.rows : std::min(-delta, static_cast<int>(g.rows));
  for (int row = first; row < last; ++row) DrawRow(v, row);
}

}  // namespace

SelectorGeometry MeasureSelector() {
  const Rect& s = SelectorRect;
  SelectorGeometry g{};
  g.columns = I16((s.right - s.left) / CharWidth / 13);
  const int gap = (s.right - s.left - g.columns * kNameCells * CharWidth + 1) / (g.columns + 1);
  g.x0 = I16(s.left + gap / 2);
  g.cellWidth = I16(kNameCells * CharWidth + gap);
  g.indent = I16(gap / 2 - 1);
  g.rows = I16((s.bottom - s.top + 1) / CharHeight / 2 - 1);
  const int vgap = (s.bottom - s.top - (g.rows + 1) * CharHeight + 1) / (g.rows + 3);
  g.y0 = I16(s.top + CharHeight + 3 * vgap);
  g.cellHeight = I16(CharHeight + vgap);
  g.drop = I16(vgap / 2 - 1);
  g.pathX = I16(g.x0 + g.indent);
  g.pathY = I16(g.y0 - g.cellHeight - g.drop - 2);
  g.pathLength = I16((s.right - s.left) / CharWidth - 2);
  return g;
}

void ClearPathLine(const SelectorGeometry& g) {
  const Rect& s = SelectorRect;
  FaceBar(s.left + 3, s.top + 3, s.right - 3, FrameSplit(g) - 2);
}

void DrawSelector(SelectorView& v, const std::string& pathLine) {
  const Rect& s = SelectorRect;
  FaceBar(s.left, s.top, s.right, s.bottom);
  setcolor(LightColor);
  rectangle(s.left + 2, s.top + 2, s.right - 2, FrameSplit(v.g) - 1);
  rectangle(s.left + 2, FrameSplit(v.g) + 1, s.right - 2, s.bottom - 2);
  // A path longer than the line shows its last characters.
  const std::size_t shown = std::min(pathLine.size(), static_cast<std::size_t>(v.g.pathLength));
  setcolor(ShadowColor);
  outtextxy(v.g.pathX, v.g.pathY, pathLine.c_str() + pathLine.size() - shown);
  v.top = 0;
  v.cur = 0;
  for (int i = 0; i < Visible(v); ++i) DrawEntry(v, i, i == 0);
}

void MoveHighlight(SelectorView& v, int target) {
  if (v.list->count == 0) return;
  target = std::clamp(target, 0, v.list->count - 1);
  const int old = v.top + v.cur;
  if (target == old) return;
  const int topRow = v.top / v.g.columns;
  const int row = target / v.g.columns;
  if (row < topRow)
    ScrollRows(v, row - topRow);
  else if (row >= topRow + v.g.rows)
    ScrollRows(v, row - (topRow + v.g.rows - 1));
  DrawEntry(v, old, false);
  v.cur = I16(target - v.top);
  DrawEntry(v, target, true);
}

}  // namespace zu
