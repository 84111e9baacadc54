// jpeg.h -- a small decoder for baseline JFIF images (sequential DCT, Huffman coding, 8-bit
// samples) that writes 32-bit 0x00RRGGBB pixels straight into the caller's buffer.
#pragma once

#include <cstdint>
#include <span>

// ==== decoding ====

// Scans the markers up to the first baseline frame header that follows a JFIF APP0 segment and
// stores its size. False (sizes untouched) when there is none, when a segment before it is
// damaged, when an unsupported frame type comes first, or when the frame header is invalid.
// Frames of 1 to 4 components are accepted here.
bool jpeg_GetSize(std::span<const uint8_t> data, int* width, int* height);

// Decodes the whole image into output: width * height pixels, row by row from the top, each
// red * 65536 + green * 256 + blue. False when the frame's size differs from width x height,
// when output holds fewer than width * height values, or on any damaged or unsupported data
// (progressive, arithmetic-coded, lossless, truncated, ...); output may then be partly written.
// Three-component images are YCbCr; one-component images are grey (red = green = blue);
// images of two or four components have no agreed colour mapping and are refused.
bool jpeg_Decode(std::span<const uint8_t> data, int width, int height, std::span<uint32_t> output);

// Receives rows first_row ... first_row + count - 1 of the image as count * width pixels (valid
// only during the call); false stops the decode.
using JPEG_ROWS = bool (*)(void* context, int first_row, int count, const uint32_t* pixels);
// Decodes as jpeg_Decode does, handing the image to rows band by band from the top (a band is
// one row of MCUs, at most 32 rows), so no buffer of the whole image is needed. False as
// jpeg_Decode, or when rows returns false; the bands before a failure have been handed on.
bool jpeg_DecodeRows(std::span<const uint8_t> data, int width, int height, JPEG_ROWS rows,
                     void* context);

// ==== testing ====

// Switches the SSE2 code paths off (false) or back on (true, the default where the compiler
// offers SSE2), so that tests can check the portable paths give the same pixels.
void jpeg_UseSimd(bool enabled);
