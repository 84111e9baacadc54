// r16_fuzz.cpp -- the R16 reader on any bytes, as heights and (with the "/16" option) as colour
// bands; a loaded image must agree with its size and give back its pool block when freed.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  const char* written = fuzz_WriteFile("input.r16", data, size);
  if (!written) return 0;
  std::string path = written;
  IMAGE image{};
  for (bool bands : {false, true}) {
    image_SetOption16BitBands(bands);
    if (image_LoadR16(image, path.c_str()) == IMAGE_OK) fuzz_CheckImage(image);
  }
  image_SetOption16BitBands(false);
  image_Free(image);
  fuzz_CheckPools("r16_fuzz", before);
  fuzz_EndInput();
  return 0;
}
