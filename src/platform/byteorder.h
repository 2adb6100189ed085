// Numbers kept as bytes: 16- and 32-bit, least significant byte first (files, the camera's
// packets) or most significant byte first (the IPX header).
#pragma once

#include <cstdint>

namespace zu {

constexpr uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
constexpr uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(ReadLe16(p)) | static_cast<uint32_t>(ReadLe16(p + 2)) << 16;
}
constexpr void WriteLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void WriteLe32(uint8_t* p, uint32_t v) {
  WriteLe16(p, static_cast<uint16_t>(v));
  WriteLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

constexpr uint16_t ReadBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
constexpr uint32_t ReadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(ReadBe16(p)) << 16 | ReadBe16(p + 2);
}
constexpr void WriteBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

}  // namespace zu
