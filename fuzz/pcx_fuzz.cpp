// pcx_fuzz.cpp -- both PCX readers (indexed with palette, green component as 32-bit) on any
// bytes; a loaded image must agree with its size and give back its pool block when freed.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  if (size >= 12) {
    // the size the header states: (xmax - xmin + 1) x (ymax - ymin + 1), 16-bit signed
    auto at = [&](int i) { return long{static_cast<int16_t>(data[i] | data[i + 1] << 8)}; };
    if (!fuzz_ShouldRead(at(8) - at(4) + 1, at(10) - at(6) + 1, size)) return 0;
  }
  const char* written = fuzz_WriteFile("input.pcx", data, size);
  if (!written) return 0;
  std::string path = written;
  IMAGE image{};
  if (image_LoadPcx(image, path.c_str()) == IMAGE_OK) fuzz_CheckImage(image);
  // a second read into the same record frees the first image's pixels
  if (image_LoadPcxGreen(image, path.c_str()) == IMAGE_OK) fuzz_CheckImage(image);
  image_Free(image);
  fuzz_CheckPools("pcx_fuzz", before);
  fuzz_EndInput();
  return 0;
}
