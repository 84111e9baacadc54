// image_check.h -- the checks the image fuzz targets make on a loaded IMAGE: the form and size
// agree with the spans, and every pixel (and palette entry) can be read.
#pragma once

#include "fuzz/fuzz_support.h"
#include "gamedata/image.h"

// Reads every pixel of an image a reader returned with result 0; traps on a record whose
// size, form and spans disagree.
inline void fuzz_CheckImage(const IMAGE& image) {
  if (image.width < 0 || image.height < 0) __builtin_trap();
  size_t cells = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  uint32_t sum = 0;
  if (image.form == IMAGE_FORM_RGB32) {
    std::span<const uint32_t> px = image_Pixels32(image);
    if (px.size() != cells) __builtin_trap();
    for (uint32_t v : px) sum += v;
  } else if (image.form == IMAGE_FORM_INDEXED) {
    std::span<const uint8_t> ix = image_Indices(image);
    std::span<const uint32_t> pal = image_Palette(image);
    if (ix.size() != cells || pal.size() != IMAGE_PALETTE_ENTRIES) __builtin_trap();
    for (uint8_t v : ix) sum += v;
    for (uint32_t v : pal) sum += v;
  }
  fuzz_Use(sum);
}
