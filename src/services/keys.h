// GetKey with its hot keys and keyboard macros, and PollMouse with the running motion sums.
#pragma once

#include <cstdint>

namespace zu {

extern int16_t MousePresent;
extern int16_t MouseDX, MouseDY;
extern uint8_t MacroBuffer[2002];
extern int16_t MacroPos;
extern int16_t MacroLength;

// Macros 2 … 9, played by F2 … F9, each in a file of the working folder named by MacroName.
inline constexpr int kFirstMacro = 2;
inline constexpr int kLastMacro = 9;
void MacroName(int number, char (&name)[16]);

// GetKey's mode: take the key, or only look whether one waits (any positive mode).
inline constexpr int16_t kTakeKey = 0;
inline constexpr int16_t kPeekKey = 1;
int16_t GetKey(int16_t mode);
// PollMouse's mode: a click, waited out until every button is up, or the buttons held now
// (any non-zero mode).
inline constexpr int16_t kCompletedClick = 0;
inline constexpr int16_t kHeldButtons = 1;
uint16_t PollMouse(int16_t mode);
void ResetMouse();

// Mouse motion beyond these many mickeys counts as one step across a column or a row.
inline constexpr int16_t kMickeysPerColumn = 32;
inline constexpr int16_t kMickeysPerRow = 20;

// +1 or -1 when the motion sum has gone past `step` mickeys one way, which uses them up; else 0.
int TakeMotion(int16_t& sum, int16_t step);

// One poll: a completed click's buttons, replaced by the byte GetKey delivers when a key waits;
// 0 when neither. `keyTaken` (when given) says whether the code is a key byte.
int16_t ClickOrKey(bool* keyTaken = nullptr);
// One poll the other way round, for the dialogs where a click overrides a key: `key` becomes
// the byte GetKey delivers when a key waits; returns the buttons of a completed click, or 0.
uint16_t KeyThenClick(int16_t& key);

}  // namespace zu
