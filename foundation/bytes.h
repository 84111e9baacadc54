// bytes.h -- the little-endian fields of the game's binary files (archives, string tables,
// images, models, the binary mission), read from and written into byte buffers.
#pragma once

#include <cstdint>

// ==== reading ====

// The 16-bit unsigned field at p (2 bytes, low byte first).
constexpr uint16_t bytes_GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The 32-bit unsigned field at p (4 bytes, low byte first).
constexpr uint32_t bytes_GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
// The same fields read as signed (two's complement).
constexpr int16_t bytes_GetI16(const uint8_t* p) { return static_cast<int16_t>(bytes_GetU16(p)); }
constexpr int32_t bytes_GetI32(const uint8_t* p) { return static_cast<int32_t>(bytes_GetU32(p)); }

// ==== writing ====

// Stores the low 16 bits of v at p, low byte first.
constexpr void bytes_PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Stores v at p, low byte first.
constexpr void bytes_PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
