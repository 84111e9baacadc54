// kit_pcx.cpp -- the PCX writer: version 5, 8 bits per pixel, one plane, each row run-length
// encoded on its own (padded to an even byte count), then the byte 12 and the 256-colour
// palette.
#include <algorithm>

#include "tools/datakit/kit.h"

std::vector<uint8_t> kit_BuildPcx(std::span<const uint8_t> pixels, int width, int height,
                                  std::span<const uint8_t> palette) {
  const int bytes_per_line = (width + 1) & ~1;
  KIT_BYTES out;
  out.U8(10);  // manufacturer
  out.U8(5);   // version
  out.U8(1);   // run-length encoding
  out.U8(8);   // bits per pixel
  out.U16(0);  // xmin
  out.U16(0);  // ymin
  out.U16(static_cast<uint32_t>(width - 1));
  out.U16(static_cast<uint32_t>(height - 1));
  out.U16(72);    // horizontal resolution
  out.U16(72);    // vertical resolution
  out.Zeros(48);  // 16-colour palette, unused
  out.U8(0);
  out.U8(1);  // planes
  out.U16(static_cast<uint32_t>(bytes_per_line));
  out.U16(1);  // colour palette
  out.Zeros(128 - out.data.size());

  std::vector<uint8_t> row(static_cast<size_t>(bytes_per_line), 0);
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(size_t(y) * width), width,
                row.begin());
    int x = 0;
    while (x < bytes_per_line) {
      int run = 1;
      while (x + run < bytes_per_line && run < 63 && row[x + run] == row[x]) ++run;
      if (run > 1 || row[x] >= 0xC0) out.U8(0xC0 | run);
      out.U8(row[x]);
      x += run;
    }
  }
  out.U8(12);
  for (int i = 0; i < 768; ++i) out.U8(i < static_cast<int>(palette.size()) ? palette[i] : 0);
  return out.data;
}
