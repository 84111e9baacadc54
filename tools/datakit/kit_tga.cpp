// kit_tga.cpp -- the TGA writer: true colour, 24 or 32 bits, plain or run-length encoded,
// stored bottom-up as most tools write it.
#include "tools/datakit/kit.h"

namespace {

void PutPixel(KIT_BYTES& out, uint32_t p, int bytes) {
  out.U8(p);        // blue
  out.U8(p >> 8);   // green
  out.U8(p >> 16);  // red
  if (bytes == 4) out.U8(p >> 24);
}

// Run-length packets of one row: runs of 2 or more equal pixels as repeat packets, the rest
// as raw packets; packets hold at most 128 pixels and never cross the row.
void PutRleRow(KIT_BYTES& out, const uint32_t* row, int width, int bytes, uint32_t mask) {
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 128 && (row[x + run] & mask) == (row[x] & mask)) ++run;
    if (run >= 2) {
      out.U8(0x80 | (run - 1));
      PutPixel(out, row[x], bytes);
      x += run;
      continue;
    }
    int raw = 1;
    while (x + raw < width && raw < 128 &&
           !(x + raw + 1 < width && (row[x + raw] & mask) == (row[x + raw + 1] & mask)))
      ++raw;
    out.U8(raw - 1);
    for (int i = 0; i < raw; ++i) PutPixel(out, row[x + i], bytes);
    x += raw;
  }
}

}  // namespace

std::vector<uint8_t> kit_BuildTga(const KIT_IMAGE32& image, KIT_TGA_KIND kind) {
  const bool rle = kind == KIT_TGA_RLE24 || kind == KIT_TGA_RLE32;
  const int bytes = (kind == KIT_TGA_RGBA32 || kind == KIT_TGA_RLE32) ? 4 : 3;
  KIT_BYTES out;
  out.U8(0);             // no ID field
  out.U8(0);             // no colour map
  out.U8(rle ? 10 : 2);  // true colour
  out.Zeros(5);          // colour map fields: first entry, length, entry size
  out.U16(0);            // x origin
  out.U16(0);            // y origin
  out.U16(static_cast<uint32_t>(image.width));
  out.U16(static_cast<uint32_t>(image.height));
  out.U8(bytes * 8);
  out.U8(bytes == 4 ? 8 : 0);  // alpha bits; origin at the lower left
  out.data.reserve(18 + size_t(image.width) * image.height * bytes);
  const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (int y = image.height - 1; y >= 0; --y) {
    const uint32_t* row = image.pixels.data() + size_t(y) * image.width;
    if (rle) {
      PutRleRow(out, row, image.width, bytes, mask);
    } else {
      for (int x = 0; x < image.width; ++x) PutPixel(out, row[x], bytes);
    }
  }
  return out.data;
}
