// AskChoice and InputText: a question or a prompt over the image area, the covered screen put back.
#include "ui/dialogs.h"

#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/keycodes.h"
#include "services/floordiv.h"
#include "services/furniture.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "ui/editline.h"
#include "ui/menu.h"

namespace zu {

namespace {
constexpr std::size_t kInputCopy = 81;  // characters InputText keeps of the caller's text
}  // namespace

int16_t AskChoice(const char* question, std::initializer_list<const char*> answers,
                  int16_t firstHighlight) {
  const Rect r = ChoiceRect;
  // The menu inside would otherwise redraw the picture over the dialog while it waits.
  const int16_t pending = RedisplayPending;
  RedisplayPending = 0;
  void* under = SaveScreenRect(r);

  FaceBar(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
  Bevel(r.left, r.top, r.right, r.bottom, LightColor, ShadowColor, 1);
  Bevel(r.left + 6, r.top + 6, r.right - 6, FloorDiv(r.bottom + r.top - 4, 2), ShadowColor,
        LightColor, 0);
  setcolor(TextColor);
  outtextxy(FloorDiv(r.left + r.right - textwidth(question), 2),
            FloorDiv(3 * r.top + r.bottom - 2 * textheight(question) + 12, 4), question);

  std::vector<MenuItem> items;
  for (const char* answer : answers) items.push_back({answer, 0});
  items.push_back({nullptr, firstHighlight});
  const int16_t top = static_cast<int16_t>(FloorDiv(r.top + r.bottom + 2, 2));
  int16_t result;
  // A row of answers: the keys that would leave it (Up, Down, Insert, Delete) mean nothing here.
  do {
    result = Menu(static_cast<int16_t>(r.left + 6), top, static_cast<int16_t>(r.right - 6),
                  static_cast<int16_t>(r.bottom - 6), items.data(), kMenuRow,
                  kMenuDrawAndRun);
  } while (result < -1);

  RestoreScreenRect(r, under);
  RedisplayPending = pending;
  return result;
}

int16_t InputText(const char* prompt, char* text) {
  const Rect r = InputRect;
  void* under = SaveScreenRect(r);

  FaceBar(r.left, r.top, r.right, r.bottom);
  setcolor(LightColor);
  rectangle(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
  const int16_t y = static_cast<int16_t>(FloorDiv(r.top + r.bottom - CharHeight, 2));
  setcolor(ShadowColor);
  outtextxy(r.left + CharWidth, y, prompt);

  char copy[kInputCopy + 1] = {};
  std::strncpy(copy, text, kInputCopy);
  const int16_t promptLength = static_cast<int16_t>(std::strlen(prompt));
  int16_t cursor = -1;
  const int16_t result =
      EditLine(static_cast<int16_t>(r.left + (promptLength + 1) * CharWidth), y, &cursor, copy,
               static_cast<int16_t>((r.right - r.left) / CharWidth - promptLength - 2));

  RestoreScreenRect(r, under);
  if (result == kEscKey) return -1;
  std::strcpy(text, copy);
  return 0;
}

}  // namespace zu
