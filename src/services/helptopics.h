// The help topics of zu.hlp by name: the base topic each dialog puts in HelpContext, and the
// topics some dialogs show with F1 on their own.
#pragma once

#include <cstdint>

namespace zu {

// Bases of menus and choices: F1 on item i shows base + i.
inline constexpr int16_t kMainMenuHelp = 0;         // the main menu's items, 0 … 7
inline constexpr int16_t kProcessingMenuHelp = 10;  // the processing sub-menu's items, 10 … 16
inline constexpr int16_t kLoadHelp = 30;            // the load command's file selector
inline constexpr int16_t kFiltersHelp = 34;         // the choice of background filter
inline constexpr int16_t kObjectColourHelp = 43;    // segmentation, from the object colour on
inline constexpr int16_t kDeleteHelp = 46;          // the deletion question
inline constexpr int16_t kOverwriteHelp = 48;       // the save command's "file exists" question
inline constexpr int16_t kStatisticsHelp = 60;      // the feature list of the statistics
inline constexpr int16_t kLimitsHelp = 80;          // the limits editor: 80 + field
inline constexpr int16_t kPathLineHelp = 121;       // the file selector's path line

// Shown by F1 where the dialog reads its keys itself.
inline constexpr int16_t kWorkWindowHelp = 33;  // the working-window selection
inline constexpr int16_t kBinarizeHelp = 37;
inline constexpr int16_t kContrastHelp = 39;
inline constexpr int16_t kObjectViewHelp = 45;
inline constexpr int16_t kSelectorHelp = 120;  // the file selector's list
inline constexpr int16_t kKeysHelp = 127;      // Ctrl+F1 wherever keys go through GetKey

// No help: a text field shows HelpContext itself, a choice of two answers base + 0 or 1, so
// both stay negative.
inline constexpr int16_t kNoFieldHelp = -1;
inline constexpr int16_t kNoChoiceHelp = -2;

}  // namespace zu
