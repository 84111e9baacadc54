// jpeg_fuzz.cpp -- the JPEG decoder on any bytes: the size scan, then (for images of up to a
// million pixels) the decode with the SSE2 paths and with the portable paths, which must agree
// on the result. (Their pixels may differ for coefficients no encoder makes from 8-bit samples:
// the SSE2 transform wraps and saturates at 16 bits as libjpeg-turbo's does.) Wrong sizes and
// short outputs must be refused.
#include <cstdio>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gamedata/jpeg.h"

namespace {

constexpr long kMaxPixels = 1L << 20;

[[noreturn]] void Fail(const char* what, int width, int height) {
  std::fprintf(stderr, "jpeg_fuzz: %s (%d x %d)\n", what, width, height);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  std::span<const uint8_t> bytes(data, size);
  int width = -1, height = -1;
  if (!jpeg_GetSize(bytes, &width, &height)) {
    if (width != -1 || height != -1) __builtin_trap();  // sizes untouched on failure
    return 0;
  }
  if (width <= 0 || height <= 0) {
    std::vector<uint32_t> none(1);
    jpeg_Decode(bytes, width, height, none);
    return 0;
  }
  long pixels = static_cast<long>(width) * height;
  if (pixels > kMaxPixels) return 0;
  std::vector<uint32_t> simd(static_cast<size_t>(pixels));
  std::vector<uint32_t> plain(static_cast<size_t>(pixels));
  jpeg_UseSimd(true);
  bool a = jpeg_Decode(bytes, width, height, simd);
  jpeg_UseSimd(false);
  bool b = jpeg_Decode(bytes, width, height, plain);
  jpeg_UseSimd(true);
  if (a != b) Fail("the SSE2 and the portable decodes disagree on the result", width, height);
  // refusals: a short output and a size other than the frame's
  if (jpeg_Decode(bytes, width, height, std::span<uint32_t>(simd).first(simd.size() - 1)))
    Fail("a short output is accepted", width, height);
  if (width > 1 && jpeg_Decode(bytes, width - 1, height, simd))
    Fail("another width is accepted", width, height);
  return 0;
}
