// The transformation command: which of sampling and quantization to change, then the level
// from a list or typed.
#include "pointops/transform.h"

#include "platform/cp866.h"
#include "pointops/decimal.h"
#include "pointops/quantize.h"
#include "pointops/sample.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

namespace zu {

int16_t TransformChoice = 0;

namespace {

// Static lists: each remembers its last item in its end entry.
MenuItem SampleList[] = {{"256 x 256", 0}, {"128 x 128", 0}, {" 64 x 64", 0},
                         {"32 x 32", 0},   {"Произвольно"_cp, 0}, {nullptr, 0}};
MenuItem QuantizeList[] = {{"128", 0}, {"64", 0}, {"32", 0}, {"16", 0},
                           {"8", 0},   {"4", 0},  {"Произвольно"_cp, 0}, {nullptr, 0}};

struct LevelKind {
  MenuItem* list;
  int16_t typedItem;  // "Произвольно"
  const char* prompt;
  int16_t most;       // the largest number that may be typed
  void (*applyListed)(int16_t item);
  void (*applyTyped)(int16_t number);
};

const LevelKind kSampling = {SampleList, 4, "Уровень дискретизации:"_cp, kFrameSize,
                             [](int16_t item) { Sample(int16_t(256 >> item), 0); },
                             [](int16_t number) { Sample(0, number); }};
const LevelKind kQuantization = {QuantizeList, 6, "Уровень квантования:"_cp, 256,
                                 [](int16_t item) { Quantize(int16_t(128 >> item)); },
                                 [](int16_t number) { Quantize(number); }};

void DrawList(MenuItem* list) {
  DrawMenuPanel();
  Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, list, kMenuColumn,
       kMenuDrawOnly);
}

// The typed level; true when it was applied, false when the list is to be shown again.
bool ApplyTyped(const LevelKind& kind) {
  char text[kTypedTextSize] = "";
  if (InputText(kind.prompt, text) != 0) return false;
  long number;
  if (!ReadDecimal(text, number) || number < 1 || number > kind.most) {
    MessageBox("Ошибка!"_cp);
    return false;
  }
  kind.applyTyped(static_cast<int16_t>(number));
  return true;
}

void ChooseLevel(const LevelKind& kind) {
  DrawList(kind.list);
  for (;;) {
    int16_t item = Menu(MenuRect.left, MenuRect.top, MenuRect.right, MenuRect.bottom, kind.list,
                        kMenuColumn, kMenuRun);
    if (item == -1) return;
    if (item >= 0 && item < kind.typedItem) {
      kind.applyListed(item);
      return;
    }
    if (item == kind.typedItem && ApplyTyped(kind)) return;
  }
}

}  // namespace

void TransformCommand() {
  int16_t answer =
      AskChoice("Изменить уровень:"_cp, {"Дискретизации"_cp, "Квантования"_cp}, TransformChoice);
  if (answer < 0) {
    TransformChoice = 0;
    return;
  }
  TransformChoice = answer;
  ChooseLevel(TransformChoice == 0 ? kSampling : kQuantization);
}

}  // namespace zu
