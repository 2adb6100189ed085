// EditLine: the cells of the field, the cursor, insert and overwrite, and the keys it hands back.
#include "ui/editline.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/keys.h"
#include "services/layout.h"

namespace zu {

namespace {

constexpr uint8_t kNothing = 1;  // no key has this code here

struct Field {
  int16_t x, y;
  char text[kEditLineCapacity + 1];
  int length;
};

int CellX(const Field& f, int i) { return f.x + i * CharWidth; }

void ClearCells(const Field& f, int from, int to) {
  if (to > from) FaceBar(CellX(f, from), f.y - 1, CellX(f, to) - 1, f.y + CharHeight - 1);
}

void DrawChar(const Field& f, int i, int color) {
  if (i >= f.length) return;
  const char one[2] = {f.text[i], 0};
  setcolor(color);
  outtextxy(CellX(f, i), f.y, one);
}

void DrawTail(const Field& f, int from, int color) {
  setcolor(color);
  outtextxy(CellX(f, from), f.y, f.text + from);
}

void DrawCursor(const Field& f, int i) {
  DrawChar(f, i, HighlightColor);
  setcolor(LightColor);
  line(CellX(f, i), f.y + CharHeight - 1, CellX(f, i + 1) - 1, f.y + CharHeight - 1);
}

void PlainCell(const Field& f, int i) {
  ClearCells(f, i, i + 1);
  DrawChar(f, i, TextColor);
}

// Drawing the old tail in the face colour wipes exactly its glyphs before the text changes.
void RemoveChar(Field& f, int i) {
  DrawTail(f, i, FaceColor);
  std::memmove(f.text + i, f.text + i + 1, static_cast<std::size_t>(f.length - i));
  --f.length;
  DrawTail(f, i, TextColor);
}

void ReplaceAll(Field& f, char typed) {
  DrawTail(f, 0, FaceColor);
  f.text[0] = typed;
  f.text[1] = 0;
  f.length = 1;
  DrawTail(f, 0, TextColor);
}

// Returns false when the field is full and the character is ignored.
bool EnterChar(Field& f, int cursor, char typed, bool insert, int longest) {
  if (f.length >= longest || f.length >= kEditLineCapacity) return false;
  DrawTail(f, cursor, FaceColor);
  if (insert)
    std::memmove(f.text + cursor + 1, f.text + cursor,
                 static_cast<std::size_t>(f.length - cursor + 1));
  else if (cursor == f.length)
    f.text[cursor + 1] = 0;
  f.text[cursor] = typed;
  f.length = static_cast<int>(std::strlen(f.text));
  DrawTail(f, cursor, TextColor);
  return true;
}

uint8_t ReadFieldInput() {
  int16_t key = kNothing;
  if (const uint16_t click = KeyThenClick(key); click != 0)
    key = click == kRightButton ? kEscKey : kEnterKey;
  return static_cast<uint8_t>(key);
}

}  // namespace

int16_t EditLine(int16_t x, int16_t y, int16_t* cursorWord, char* text, int16_t longest) {
  Field f{x, y, {}, 0};
  std::strncpy(f.text, text, kEditLineCapacity);
  f.length = static_cast<int>(std::strlen(f.text));
  // -1: the cursor starts at the end and the first character typed replaces the whole text,
  // until the cursor is first moved.
  int word = *cursorWord;
  int cursor = word >= 0 && word < f.length ? word : f.length;
  bool insert = true;

  ClearCells(f, 0, cursor);
  DrawTail(f, 0, TextColor);
  DrawCursor(f, cursor);

  // Enter and the keys the editor leaves to its caller hand the edited text back.
  auto finish = [&](int16_t key) {
    PlainCell(f, cursor);
    if (key != kEscKey) {
      std::strcpy(text, f.text);
      if (word >= 0) *cursorWord = static_cast<int16_t>(cursor);
    }
    return key;
  };

  for (;;) {
    const uint8_t key = ReadFieldInput();
    int target = cursor;
    switch (key) {
      case kNothing: break;
      case kEnterKey:
      case kEscKey: return finish(key);
      case kBackspaceKey:
        if (cursor > 0) {
          RemoveChar(f, cursor - 1);
          target = cursor - 1;
        }
        break;
      case kExtendedPrefix: {
        const uint8_t scan = static_cast<uint8_t>(GetKey(kTakeKey));
        switch (scan) {
          case kScanF1: ShowHelp(HelpContext); break;
          case kScanHome: target = 0; break;
          case kScanEnd: target = f.length; break;
          case kScanLeft: target = cursor - 1; break;
          case kScanRight: target = cursor + 1; break;
          case kScanInsert: insert = !insert; break;
          case kScanDelete:
            if (cursor < f.length) RemoveChar(f, cursor);
            break;
          default: return finish(scan);
        }
        break;
      }
      default:
        if (word == -1 && f.length > 0) {
          ReplaceAll(f, static_cast<char>(key));
          word = cursor;
          target = 1;
        } else if (EnterChar(f, cursor, static_cast<char>(key), insert, longest)) {
          target = cursor + 1;
        }
        break;
    }
    if (target != cursor && target >= 0 && target <= f.length) {
      word = target;
      PlainCell(f, cursor);
      cursor = target;
      DrawCursor(f, cursor);
    }
  }
}

}  // namespace zu
