// image_check.h -- the checks the image fuzz targets make on a loaded IMAGE: the form and size
// agree with the spans, and every pixel (and palette entry) can be read.
#pragma once

#include "fuzz/fuzz_support.h"
#include "gamedata/image.h"

// Images of more than this many cells take long to fill and check; only one input size in
// sixteen runs them (fuzz_ShouldRead), so the fuzzer spends its time on the decoding paths. The
// choice depends on the input alone, so a saved input always runs the same way.
constexpr long FUZZ_MAX_CELLS = 1L << 20;

// True when an image of width x height (as the header states) should be read for this input.
inline bool fuzz_ShouldRead(long width, long height, size_t input_size) {
  return width * height <= FUZZ_MAX_CELLS || input_size % 16 == 0;
}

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
