// tga_fuzz.cpp -- the TGA reader on any bytes; a loaded image must agree with its size and give
// back its pool block when freed.
#include "fuzz/fuzz_support.h"
#include "fuzz/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  if (size >= 16 && !fuzz_ShouldRead(data[12] | data[13] << 8, data[14] | data[15] << 8, size))
    return 0;
  const char* path = fuzz_WriteFile("input.tga", data, size);
  if (!path) return 0;
  IMAGE image{};
  if (image_LoadTga(image, path) == IMAGE_OK) fuzz_CheckImage(image);
  image_Free(image);
  fuzz_CheckPools("tga_fuzz", before);
  fuzz_EndInput();
  return 0;
}
