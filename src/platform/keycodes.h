// The DOS console's key bytes by name: the characters the program acts on, and the scan codes
// that follow a 0 byte for extended keys (plain, and with Ctrl held).
#pragma once

#include <cstdint>

namespace zu {

// The byte that announces an extended key: its scan code follows.
inline constexpr uint8_t kExtendedPrefix = 0;

// Characters.
inline constexpr uint8_t kBackspaceKey = 8;
inline constexpr uint8_t kTabKey = 9;
inline constexpr uint8_t kEnterKey = 13;
inline constexpr uint8_t kEscKey = 27;
inline constexpr uint8_t kSpaceKey = 32;

// Scan codes of extended keys.
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF2 = 60;
inline constexpr uint8_t kScanF3 = 61;
inline constexpr uint8_t kScanF4 = 62;
inline constexpr uint8_t kScanF5 = 63;
inline constexpr uint8_t kScanF6 = 64;
inline constexpr uint8_t kScanF7 = 65;
inline constexpr uint8_t kScanF8 = 66;
inline constexpr uint8_t kScanF9 = 67;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanCtrlF1 = 94;
inline constexpr uint8_t kScanCtrlF2 = 95;
inline constexpr uint8_t kScanCtrlF3 = 96;
inline constexpr uint8_t kScanCtrlF4 = 97;
inline constexpr uint8_t kScanCtrlF5 = 98;
inline constexpr uint8_t kScanCtrlF6 = 99;
inline constexpr uint8_t kScanCtrlF7 = 100;
inline constexpr uint8_t kScanCtrlF8 = 101;
inline constexpr uint8_t kScanCtrlF9 = 102;
inline constexpr uint8_t kScanCtrlF10 = 103;
inline constexpr uint8_t kScanCtrlLeft = 115;
inline constexpr uint8_t kScanCtrlRight = 116;
inline constexpr uint8_t kScanCtrlEnd = 117;
inline constexpr uint8_t kScanCtrlPgDn = 118;
inline constexpr uint8_t kScanCtrlHome = 119;
inline constexpr uint8_t kScanCtrlPgUp = 132;

}  // namespace zu
