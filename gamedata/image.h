// image.h -- the terrain image readers (PCX, TGA, R16) that turn a file found through the file
// layer into an in-memory image, and the PCX writer of the character map.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// ==== the image record ====

constexpr int IMAGE_PALETTE_ENTRIES = 256;
constexpr int IMAGE_PALETTE_BYTES = 768;  // 256 triples red, green, blue as in a PCX file
constexpr uint32_t IMAGE_PIXEL_ALIGNMENT = 32;

enum IMAGE_FORM : int {
  IMAGE_FORM_NONE = 0,     // no pixels
  IMAGE_FORM_INDEXED = 1,  // 1 byte per pixel, palette behind the pixels
  IMAGE_FORM_RGB32 = 2,    // 4 bytes per pixel, 0x00RRGGBB (alpha in the top byte for TGA 32)
};

// One loaded image. Owns its pixels block (main pool, 32-byte aligned): rows top first, no
// padding. The indexed form's palette (256 × 0x00RRGGBB) lies in the same block behind the
// pixels, at the next multiple of 4 bytes.
struct IMAGE {
  int16_t width;
  int16_t height;
  int form;  // IMAGE_FORM
  uint8_t* pixels;
  uint32_t* palette;  // indexed form only
};

// Reader results.
enum IMAGE_RESULT : int {
  IMAGE_OK = 0,
  IMAGE_NOT_FOUND = 1,    // the file layer does not find the file
  IMAGE_NO_MEMORY = 2,    // pixels or the read buffer cannot be had
  IMAGE_UNSUPPORTED = 3,  // not a supported variant, or damaged (data shorter than it promises)
};

// ==== program-wide option ====

// The "/16" switch: R16 elevation images are read as false-colour bands instead of heights.
void image_SetOption16BitBands(bool on);
bool image_Option16BitBands();

// ==== readers ====
// Each frees the pixels the record holds first (the R16 reader only once the signature is
// right) and fills it anew. On a non-zero result the record holds no pixels or pixels whose
// content is not defined: discard it with image_Free.

// 8-bit PCX, indexed form with its palette; 3 when bits per pixel is not 8 or the file is too
// short for its header, rows and palette.
int image_LoadPcx(IMAGE& image, const char* file_name);
// 8-bit PCX, 32-bit form: each pixel is the green component of its palette colour in bits 8-15.
int image_LoadPcxGreen(IMAGE& image, const char* file_name);
// TGA of type 1 (24-bit colour map), 2 (24 or 32 bits), 3 (8-bit grey) or 10 (run-length, 24 or
// 32 bits), 32-bit form, always turned upside down (files stored bottom-up come out right);
// 3 for any other variant (the reader does not decode it), when the data is shorter than the
// header promises, a colour index lies past the colour map, or the size is zero.
int image_LoadTga(IMAGE& image, const char* file_name);
// R16 ("R16a", 32-bit width and height, 16-bit samples), 32-bit form: the sample's high byte in
// bits 8-15, or a colour ramp with the 16-bit-bands option. 3 on a wrong signature (the previous
// image is kept), a size outside 1 ... 32767 or too few samples.
int image_LoadR16(IMAGE& image, const char* file_name);

// ==== record ====

// Frees the pixels (when owned) and zeroes the record.
void image_Free(IMAGE& image);
// Zeroes the record without freeing (for a record whose content is not owned).
void image_Clear(IMAGE& image);

// The pixels of a 32-bit image (empty for another form), and the indices and palette of an
// indexed one.
std::span<const uint32_t> image_Pixels32(const IMAGE& image);
std::span<uint32_t> image_Pixels32Mut(IMAGE& image);
std::span<const uint8_t> image_Indices(const IMAGE& image);
std::span<const uint32_t> image_Palette(const IMAGE& image);

// ==== writer ====

// Writes width × height 8-bit pixels and a 768-byte palette of RGB triples as a run-length PCX,
// through a temporary file beside the target that is renamed over it. 1 written; 0 when the
// file cannot be created or written (the previous file is then untouched) or the arguments do
// not describe an image.
int image_SavePcx(std::span<const uint8_t> pixels, std::span<const uint8_t> palette,
                  const char* file_name, int width, int height);
// The bytes image_SavePcx writes, into out (replacing its content). False (out emptied) when the
// arguments do not describe an image. Used by the sample data kit and tests.
bool image_EncodePcx(std::span<const uint8_t> pixels, std::span<const uint8_t> palette, int width,
                     int height, std::vector<uint8_t>& out);
// An 8-bit RGB PNG of width × height 32-bit 0x00RRGGBB pixels, top row first, into out
// (replacing its content); missiontool's rendered maps. False (out emptied, the reason in *why
// when given) when the pixels do not describe an image or the encoder fails.
bool image_EncodePng(std::span<const uint32_t> pixels, int width, int height,
                     std::vector<uint8_t>& out, std::string* why = nullptr);
