// GetKey with its hot keys, macro recording and playback, and PollMouse's clicks and motion sums.
#include "services/keys.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/newfiles.h"
#include "services/help.h"
#include "services/messagebox.h"

namespace zu {

int16_t MousePresent = 0;
int16_t MouseDX = 0, MouseDY = 0;
uint8_t MacroBuffer[2002];
int16_t MacroPos = 0;
int16_t MacroLength = 0;

void MacroName(int number, char (&name)[16]) { std::snprintf(name, sizeof name, "zu._f%i", number); }

namespace {

// The key a peek has seen and the next get delivers (a scan code once the 0 is taken).
int16_t PendingKey = 0;
int16_t ExtendedPending = 0;

constexpr int16_t kMacroCapacity = sizeof MacroBuffer;

struct Key {
  int16_t code;
  bool extended;
};

// Set when a get has returned the 0 of an extended key: the next call owes the caller the
// scan code, and no key typed meanwhile may take its place.
bool scanOwed = false;

bool IsReplayKey(const Key& k) { return k.extended && k.code >= kScanF2 && k.code <= kScanF9; }

// One key from the console: an extended key is a 0 byte followed by its scan code.
Key ReadConsoleKey() {
  const int byte = getch();
  if (byte == 0) return {static_cast<int16_t>(getch()), true};
  return {static_cast<int16_t>(byte), false};
}

// kbhit is the poll point where the platform takes new input in; a get that already holds a
// key does not poll, so the key the caller was promised by its peek stays the one delivered.
// Then every key typed ahead is read and only the last one counts.
void TakeTypedAhead(Key& key, bool peek) {
  if (peek || key.code == 0) kbhit();
  if (scanOwed) return;
  while (!KeyQueueEmpty()) key = ReadConsoleKey();
}

// Macros are numbered as their keys: F2 … F9 (and Ctrl+F2 … Ctrl+F9) are macros 2 … 9, counted
// from the first key's scan code.
int MacroNumber(int16_t scan, uint8_t firstScan) { return scan - firstScan + kFirstMacro; }

void LoadMacro(int number) {
  char name[16];
  MacroName(number, name);
  MacroPos = 0;
  MacroLength = 0;
  FILE* file = OpenFile(name);
  if (file == nullptr) {
    MessageBox("Macro is absent");
    return;
  }
  // A longer file plays its first bytes only.
  MacroLength = static_cast<int16_t>(std::fread(MacroBuffer, 1, kMacroCapacity, file));
  std::fclose(file);
}

// Written beside the old macro and put in its place only when whole: a macro cut short would
// replay something the user never typed, and a failed write must not lose the macro before it.
void SaveMacro(int number) {
  char name[16];
  MacroName(number, name);
  const auto write = [](FILE* file) {
    return std::fwrite(MacroBuffer, 1, MacroPos, file) == static_cast<std::size_t>(MacroPos);
  };
  if (ReplaceFile(name, write) != ReplaceResult::kReplaced) MessageBox("Write error");
}

// The hot keys work only when they reach GetKey as extended keys; each one is swallowed.
void HandleHotKey(Key& key) {
  if (!key.extended) return;
  if (key.code >= kScanF2 && key.code <= kScanF9 && MacroPos == 0) {
    LoadMacro(MacroNumber(key.code, kScanF2));
    PendingKey = 0;
    key = {0, false};
  } else if (key.code == kScanCtrlF1) {
    ShowHelp(kKeysHelp);
    key = {0, false};
  } else if (key.code >= kScanCtrlF2 && key.code <= kScanCtrlF9) {
    if (MacroPos > 0) {
      SaveMacro(MacroNumber(key.code, kScanCtrlF2));
      MacroPos = 0;
      MacroLength = 0;
      PendingKey = 0;
    } else {
      MacroPos = -1;  // armed: recording starts with the next key delivered
      MacroLength = 0;
    }
    key = {0, false};
  }
}

// The next key of the replayed macro. A 0 byte marks an extended key whose scan code is the
// next non-zero byte: the replay steps over the zeros between them (never past the macro's end),
// so that taking the 0 leaves the scan code next.
Key NextMacroKey() {
  if (MacroBuffer[MacroPos] != 0) return {MacroBuffer[MacroPos], false};
  while (MacroPos + 1 < MacroLength && MacroBuffer[MacroPos + 1] == 0) ++MacroPos;
  const int scan = MacroPos + 1;
  return {static_cast<int16_t>(scan < MacroLength ? MacroBuffer[scan] : 0), true};
}

// Returns true when the macro chained into another one: no key is delivered by this call.
bool ReplayStep(Key& key) {
  if (key.code != PendingKey) {
    // The user typed something: the replay gives way to it.
    MacroPos = 0;
    MacroLength = 0;
    return false;
  }
  key = NextMacroKey();
  if (!IsReplayKey(key)) return false;
  LoadMacro(MacroNumber(key.code, kScanF2));
  PendingKey = 0;
  key = {0, false};
  return true;
}

void Record(const Key& key) {
  if (MacroPos == -1) MacroPos = 0;
  MacroBuffer[MacroPos] = static_cast<uint8_t>(key.extended ? 0 : key.code);
  if (++MacroPos > kMacroCapacity - 1) {
    MacroPos = static_cast<int16_t>(MacroPos - 2);
    MessageBox("Bufer overflow");
  }
}

int16_t DeliverKey(int16_t mode) {
  const bool peek = mode >= kPeekKey;
  Key key;
  for (;;) {
    key = {PendingKey, ExtendedPending != 0};
    TakeTypedAhead(key, peek);
    HandleHotKey(key);
    const bool chained = MacroLength != 0 && ReplayStep(key);
    PendingKey = key.code;
    ExtendedPending = key.extended;
    if (!chained) break;
    // The chained macro supplies the key a waiting call is after.
    if (peek) return 0;
  }
  if (peek) return key.extended ? -1 : key.code;

  if (key.code == 0) key = ReadConsoleKey();
  if (MacroLength != 0) {
    if (++MacroPos >= MacroLength) {
      MacroPos = 0;
      MacroLength = 0;
    }
  } else if (MacroPos != 0) {
    Record(key);
  }
  scanOwed = key.extended;
  if (key.extended) {
    PendingKey = key.code;
    ExtendedPending = 0;
    return 0;
  }
  PendingKey = 0;
  return key.code;
}

}  // namespace

int16_t GetKey(int16_t mode) {
  int16_t result = DeliverKey(mode);
  // A key peeked or owed is still the program's to take: scripted input waits for it.
  SetProgramHoldsKey(PendingKey != 0);
  return result;
}

uint16_t PollMouse(int16_t mode) {
  if (MousePresent == 0) return 0;
  int16_t dx = 0, dy = 0;
  MouseDriverMotion(dx, dy);
  MouseDX = static_cast<int16_t>(MouseDX + dx);
  MouseDY = static_cast<int16_t>(MouseDY + dy);
  int buttons = MouseDriverButtons();
  if (mode != kCompletedClick || buttons == 0) return static_cast<uint16_t>(buttons);
  // A completed click: wait for every button to come up and report the most held at once.
  int largest = buttons;
  while ((buttons = MouseDriverButtons()) != 0) largest = std::max(largest, buttons);
  return static_cast<uint16_t>(largest);
}

void ResetMouse() { MousePresent = static_cast<int16_t>(MouseDriverReset()); }

int TakeMotion(int16_t& sum, int16_t step) {
  const int direction = sum > step ? 1 : sum < -step ? -1 : 0;
  sum = static_cast<int16_t>(sum - direction * step);
  return direction;
}

int16_t ClickOrKey(bool* keyTaken) {
  int16_t code = static_cast<int16_t>(PollMouse(kCompletedClick));
  const bool key = GetKey(kPeekKey) != 0;
  if (key) code = GetKey(kTakeKey);
  if (keyTaken != nullptr) *keyTaken = key;
  return code;
}

uint16_t KeyThenClick(int16_t& key) {
  if (GetKey(kPeekKey) != 0) key = GetKey(kTakeKey);
  return PollMouse(kCompletedClick);
}

}  // namespace zu
