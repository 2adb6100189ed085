// The filtering command: the equalizing filter over the frame or the suppressing filter over
// the WorkWindow.
#include "pointops/filters.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp866.h"
#include "platform/farheap.h"
#include "pointops/decimal.h"
#include "pointops/equalize.h"
#include "pointops/suppress.h"
#include "services/help.h"
#include "services/messagebox.h"
#include "services/settings.h"
#include "ui/dialogs.h"

namespace zu {

int16_t FilterChoice = 0, MaskChoice = 0;
uint16_t SuppressThreshold = 10;

namespace {

constexpr uint32_t kMapBlockBytes = 16402;  // 128 × 128 entries and room for 16-byte alignment

// Entered signed and compared unsigned: a negative threshold is a very large one.
void SuppressWithTypedThreshold() {
  char text[kTypedTextSize];
  std::snprintf(text, sizeof text, "%d", int16_t(SuppressThreshold));
  if (InputText("Порог : "_cp, text) != 0) return;
  auto threshold = static_cast<int16_t>(SuppressThreshold);
  ReadInt16(text, threshold);
  SuppressThreshold = static_cast<uint16_t>(threshold);
  SuppressWindow(SuppressThreshold);
}

int16_t Equalize() {
  int16_t answer = AskChoice("Размер маски:"_cp, {"64 x 64"_cp, "128 x 128"_cp}, MaskChoice);
  if (answer < 0) {
    MaskChoice = 0;
    return 0;
  }
  MaskChoice = answer;
  EqlSpd = 1;
  void* block = farmalloc(kMapBlockBytes);
  if (block == nullptr) {
    MessageBox("Not free memory"_cp);
    return 0;
  }
  auto* map = reinterpret_cast<int8_t*>((reinterpret_cast<uintptr_t>(block) + 15) & ~uintptr_t{15});
  const uint8_t mean = FrameMean();
  if (MaskChoice == 0)
    BuildMap64(map, mean);
  else
    BuildMap128(map, mean);
  SubtractMap(map);
  farfree(block);
  return 1;
}

}  // namespace

int16_t FilterCommand() {
  HelpContext = kFiltersHelp;
  int16_t answer =
      AskChoice("Способ фильтрации:"_cp, {"Выравнивающий"_cp, "Подавляющий"_cp}, FilterChoice);
  if (answer < 0) {
    FilterChoice = 0;
    return 0;
  }
  FilterChoice = answer;
  if (FilterChoice == 0) return Equalize();
  SuppressWithTypedThreshold();
  return 1;
}

}  // namespace zu
