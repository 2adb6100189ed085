// The framed title printed on the text console when the program ends: nine rows of exactly
// 80 characters written as one string, so that the console's 80-column wrap forms the rows.
#include "shell/exitscreen.h"

#include <string>

#include "platform/cp866.h"
#include "platform/edition.h"
#include "platform/textconsole.h"

namespace zu {

namespace {

constexpr int kInner = 78;

std::string Rule(const char* left, const char* right) {
  std::string row = left;
  for (int i = 0; i < kInner; ++i) row += "─"_cp;
  return row + right;
}

std::string Framed(const std::string& inner) { return "│"_cp + inner + "│"_cp; }

std::string Centred(const char* text) {
  std::string inner(text);
  int before = (kInner - static_cast<int>(inner.size())) / 2;
  inner.insert(0, static_cast<size_t>(before), ' ');
  inner.resize(kInner, ' ');
  return Framed(inner);
}

std::string ExitBox() {
  std::string title = "Лабораторная работа \"Изучение ЛУМИС (монохроматические изображения)\""_cp;
  return Rule("┌"_cp, "┐"_cp) + Framed("    " + title + "      ") + Rule("├"_cp, "┤"_cp) +
         Centred("Учебная лаборатория цифровой обработки и анализа изображений"_cp) +
         Centred("Практикум по обработке монохроматических изображений на ЭВМ"_cp) +
         Rule("├"_cp, "┤"_cp) +
         Centred("Программа создана сотрудниками учебной лаборатории"_cp) +
         Centred(EditionLine()) +
         Rule("└"_cp, "┘"_cp);
}

}  // namespace

void PrintExitScreen() {
  cputs("\n");
  textattr(0x17);
  cputs(ExitBox().c_str());
  textattr(7);
  cputs(std::string(80, ' ').c_str());
  cputs("\n\n\r");
}

}  // namespace zu
