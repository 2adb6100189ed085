// The settings editor: every key and value of a table in a centred panel, one field at a time.
#include "objects/settings_editor.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "services/furniture.h"
#include "services/help.h"
#include "services/layout.h"
#include "services/settings.h"
#include "services/settings_files.h"
#include "ui/editline.h"

namespace zu {
namespace {

constexpr int16_t kMostEntries = 40;
constexpr int16_t kFieldLength = 9;

// What the user typed becomes the value when it converts; otherwise only the text changes.
void ConvertField(const SettingDescriptor& entry, const char* text) {
  // The pointer is a float* or a long long*, whichever ScanSetting pairs with its format. Trailing
  // characters are ignored, so "12abc" converts as 12.
  ScanSetting(entry, [text](const char* format, auto* value) {
    return std::sscanf(text, format, value);
  });
}

int16_t LongestKey(const SettingDescriptor* table, int16_t n) {
  int16_t longest = 0;
  for (int16_t i = 0; i < n; ++i) {
    auto length = static_cast<int16_t>(std::strlen(table[i].key));
    if (length > longest) longest = length;
  }
  return longest;
}

}  // namespace

int16_t EditSettings(SettingDescriptor* table) {
  const int16_t n = SettingCount(table);
  // texts has room for kMostEntries rows, so a longer table is turned away before anything is
  // drawn.
  if (n > kMostEntries) return 0;
  const int16_t base = HelpContext;

  const int16_t lh = (3 * CharHeight) >> 1;
  // The 14 extra columns are two before the longest key and twelve after the keys' right edge.
  // With 8-pixel characters and a 6-letter key the width is 160, and that key starts at left + 16.
  const int16_t width = (LongestKey(table, n) + 14) * CharWidth;
  const int16_t height = (n + 2) * lh;
  const auto left = static_cast<int16_t>((getmaxx() - width) >> 1);
  const auto top = static_cast<int16_t>((getmaxy() - height) >> 1);
  const Rect frame = {left, top, static_cast<int16_t>(left + width),
                      static_cast<int16_t>(top + height)};
  const int16_t keyEnd = frame.right - 12 * CharWidth;
  const int16_t valueX = frame.right - 11 * CharWidth;
  // The first row starts one line below the top, and the n + 2 lines of height leave one free
  // under the last.
  auto row = [&](int16_t i) { return static_cast<int16_t>(frame.top + (i + 1) * lh); };

  void* saved = SaveScreenRect(frame);
  Panel(frame.left, frame.top, frame.right, frame.bottom, 0);

  char texts[kMostEntries][kSettingTextSize];
  setcolor(TextColor);
  for (int16_t i = 0; i < n; ++i) {
    outtextxy(keyEnd - textwidth(table[i].key), row(i), table[i].key);
    FormatSetting(table[i], texts[i]);
    outtextxy(valueX, row(i), texts[i]);
  }

  int16_t i = 0, changed = 0, key;
  do {
    char edit[kSettingTextSize];
    std::strcpy(edit, texts[i]);
    setfillstyle(SOLID_FILL, FaceColor);
    bar(valueX, row(i), valueX + 8 * CharWidth, row(i) + lh - 2);
    // Rows take consecutive help contexts, counted from the one in force on entry.
    HelpContext = base + i;
    int16_t cursor = -1;
    key = EditLine(valueX, row(i), &cursor, edit, kFieldLength);
    // The edit is stored before the key is looked at, and Esc rolls back no stored field. Text
    // that does not convert still counts as a change and stays on show.
    if (std::strcmp(edit, texts[i]) != 0) {
      changed = 1;
      std::strcpy(texts[i], edit);
      ConvertField(table[i], edit);
    }
    // Other keys leave i alone, so the same field opens again.
    switch (key) {
      case kScanUp: if (i > 0) --i; break;
      case kScanDown: if (i < n - 1) ++i; break;
      case kScanPgUp: i = 0; break;
      case kScanPgDn: i = n - 1; break;
      default: break;
    }
  } while (key != kEnterKey && key != kEscKey);

  RestoreScreenRect(frame, saved);
  return changed;
}

}  // namespace zu
