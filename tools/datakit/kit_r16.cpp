// kit_r16.cpp -- the R16 elevation writer: signature "R16a", 32-bit width and height, then
// one unsigned 16-bit sample per pixel, top row first.
#include "tools/datakit/kit.h"

std::vector<uint8_t> kit_BuildR16(std::span<const uint16_t> samples, int width, int height) {
  KIT_BYTES out;
  out.data.reserve(12 + samples.size() * 2);
  out.U8('R');
  out.U8('1');
  out.U8('6');
  out.U8('a');
  out.U32(static_cast<uint32_t>(width));
  out.U32(static_cast<uint32_t>(height));
  for (uint16_t s : samples) out.U16(s);
  return out.data;
}
