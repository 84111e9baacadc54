// image.cpp -- PCX, TGA and R16 readers, the PCX writer and the PNG encoder (libpng).
//
// Every reader takes the file through the file layer (loose file or PFF entry), reads it whole
// into one temporary buffer (the PCX readers from the image scratch pool, the others from the
// heap) and decodes from memory. The pixels live in a main-pool block of 32-byte alignment that
// the record owns. Every length the file states is checked against the bytes it holds: runs,
// packets, colour maps and sample arrays that reach past the data give IMAGE_UNSUPPORTED,
// never a read out of bounds. Pixel content the formats leave open (unsupported TGA types, a
// PCX with 0 bytes per line, a PCX row shorter than its width) is zero.
//
// All multi-byte numbers of the formats are little-endian and are assembled byte by byte.
#include "gamedata/image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/bytes.h"
#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/savefile.h"

namespace {

bool g_option_16bit_bands = false;

constexpr int kPcxHeaderRead = 70;  // header bytes the readers look at
constexpr int kPcxDataStart = 128;
constexpr int kPcxPaletteTail = 769;  // marker byte + 768 palette bytes at the end of the file
constexpr int kTgaHeaderSize = 18;
constexpr int kR16HeaderSize = 12;
constexpr int kMaxSide = 32767;  // width and height are kept as int16

uint32_t Bgr(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}

// ---- reading through the file layer ----

// Reads the first count bytes of a file into out; false when it cannot be opened or is shorter.
bool ReadHead(const char* name, uint8_t* out, int count) {
  if (file_OpenEx(name) != 0) return false;
  int n = file_Read(out, count);
  file_Close();
  return n == count;
}

// The size of a file that a single read can take whole; -1 when not found or too large.
long WholeSize(const char* name) {
  long size = file_FileSizeEx(name);
  if (size < 0 || size > 0x7FFFFFFFL) return -1;
  return size;
}

// Reads exactly size bytes from the start of the file into out.
bool ReadWhole(const char* name, uint8_t* out, long size) {
  if (file_OpenEx(name) != 0) return false;
  int n = size > 0 ? file_Read(out, static_cast<int>(size)) : 0;
  file_Close();
  return n == size;
}

// A scratch block of the image pool, released on scope exit.
struct ImageScratch {
  uint8_t* data = nullptr;
  ~ImageScratch() {
    if (data) mem_FreeImageMem(data);
  }
};

uint8_t* GetImageScratch(size_t size) {
  if (!mem_PoolReady(MEM_POOL_IMAGE) && mem_InitImagePool() != 0) return nullptr;
  return static_cast<uint8_t*>(mem_GetImageMem(size == 0 ? 1 : size));
}

std::unique_ptr<uint8_t[]> GetHeapBuffer(long size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
}

// Allocates the record's pixels (record must hold none).
bool AllocPixels(IMAGE& image, int width, int height, size_t bytes, int form, const char* name) {
  void* block = mem_GetMemEx(bytes, IMAGE_PIXEL_ALIGNMENT, name);
  if (!block) return false;
  image.width = static_cast<int16_t>(width);
  image.height = static_cast<int16_t>(height);
  image.form = form;
  image.pixels = static_cast<uint8_t*>(block);
  image.palette = nullptr;
  return true;
}

// ---- PCX ----

struct PcxHeader {
  int bits;
  int width;
  int height;
  int bytes_per_line;
};

PcxHeader ParsePcxHeader(const uint8_t* h) {
  PcxHeader p;
  p.bits = h[3];
  p.width = int{static_cast<int16_t>(bytes_GetU16(h + 8))} - int{static_cast<int16_t>(bytes_GetU16(h + 4))} + 1;
  p.height = int{static_cast<int16_t>(bytes_GetU16(h + 10))} - int{static_cast<int16_t>(bytes_GetU16(h + 6))} + 1;
  p.bytes_per_line = bytes_GetU16(h + 66);
  return p;
}

// Decodes the rows of the run-length data [p, end) into one byte per pixel (stride = width).
// Each row consumes encoded bytes until bytes_per_line pixel bytes were produced; only the first
// width are kept. False when a row needs bytes past end.
bool DecodePcxRows(const uint8_t* p, const uint8_t* end, const PcxHeader& h, uint8_t* out) {
  if (h.bytes_per_line == 0) return true;
  for (int row = 0; row < h.height; ++row) {
    uint8_t* dst = out + static_cast<size_t>(row) * h.width;
    int produced = 0;
    while (produced < h.bytes_per_line) {
      if (p >= end) return false;
      uint8_t b = *p++;
      if (b < 0xC0) {  // one pixel
        if (produced < h.width) dst[produced] = b;
        ++produced;
        continue;
      }
      const int count = b & 0x3F;
      if (p >= end) return false;
      b = *p++;
      if (produced < h.width) {
        int keep = count < h.width - produced ? count : h.width - produced;
        std::memset(dst + produced, b, static_cast<size_t>(keep));
      }
      produced += count;
    }
  }
  return true;
}

// Both PCX readers: checks the header, reads the file whole into scratch and decodes the rows;
// the indexed form keeps the indices and the palette, the green form widens each index to the
// green of its palette colour. Returns a reader result.
int ReadPcx(const char* file_name, IMAGE& image, bool green) {
  if (!file_Exists(file_name)) return IMAGE_NOT_FOUND;
  uint8_t head[kPcxHeaderRead];
  bool have_head = ReadHead(file_name, head, kPcxHeaderRead);
  image_Free(image);
  if (!have_head) return IMAGE_UNSUPPORTED;
  const PcxHeader h = ParsePcxHeader(head);
  if (h.bits != 8) return IMAGE_UNSUPPORTED;
  if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide)
    return IMAGE_UNSUPPORTED;

  long size = WholeSize(file_name);
  if (size < 0) return IMAGE_NOT_FOUND;
  // a header that promises more rows than the file can hold is refused before allocating
  if (size < kPcxDataStart + kPcxPaletteTail) return IMAGE_UNSUPPORTED;
  // each row takes at least one byte per pixel byte or two bytes per 63 of them
  const int64_t bpl = h.bytes_per_line;
  const int64_t row_min = std::min(bpl, 2 * ((bpl + 62) / 63));
  if (int64_t{h.height} * row_min > size - kPcxDataStart - kPcxPaletteTail)
    return IMAGE_UNSUPPORTED;

  const size_t cells = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  // the palette follows the indices at the next multiple of 4
  const size_t palette_at = (cells + 3) & ~size_t{3};
  const size_t bytes = green ? cells * 4 : palette_at + IMAGE_PALETTE_ENTRIES * 4;
  if (!AllocPixels(image, h.width, h.height, bytes, green ? IMAGE_FORM_RGB32 : IMAGE_FORM_INDEXED,
                   green ? "PCX GREEN IMAGE" : "PCX IMAGE"))
    return IMAGE_NO_MEMORY;

  ImageScratch scratch;
  scratch.data = GetImageScratch(static_cast<size_t>(size));
  if (!scratch.data) return IMAGE_NO_MEMORY;
  if (!ReadWhole(file_name, scratch.data, size)) return IMAGE_UNSUPPORTED;

  // the palette: a marker byte (not checked), then 256 triples red, green, blue
  const uint8_t* triples = scratch.data + size - kPcxPaletteTail + 1;
  // the rows occupy the bytes between the header and the palette
  const uint8_t* data_end = scratch.data + size - kPcxPaletteTail;

  if (!green) {
    uint8_t* indices = image.pixels;
    std::memset(indices, 0, cells);
    image.palette = reinterpret_cast<uint32_t*>(image.pixels + palette_at);
    for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i)
      image.palette[i] = (uint32_t{triples[i * 3]} << 16) | (uint32_t{triples[i * 3 + 1]} << 8) |
                         uint32_t{triples[i * 3 + 2]};
    if (!DecodePcxRows(scratch.data + kPcxDataStart, data_end, h, indices))
      return IMAGE_UNSUPPORTED;
    return IMAGE_OK;
  }

  uint8_t green_of[IMAGE_PALETTE_ENTRIES];
  for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) green_of[i] = triples[i * 3 + 1];
  // decode the indices into a second scratch block, then widen them
  ImageScratch indices;
  indices.data = GetImageScratch(cells);
  if (!indices.data) return IMAGE_NO_MEMORY;
  std::memset(indices.data, 0, cells);
  if (!DecodePcxRows(scratch.data + kPcxDataStart, data_end, h, indices.data))
    return IMAGE_UNSUPPORTED;
  uint32_t* out = reinterpret_cast<uint32_t*>(image.pixels);
  for (size_t i = 0; i < cells; ++i) out[i] = uint32_t{green_of[indices.data[i]]} << 8;
  return IMAGE_OK;
}

// ---- TGA ----

// Converts n pixel values of bpp bytes (3: blue, green, red; 4: copied unchanged).
void TgaPixels(const uint8_t* src, int bpp, size_t n, uint32_t* out) {
  if (bpp == 4) {
    for (size_t i = 0; i < n; ++i) out[i] = bytes_GetU32(src + i * 4);
  } else {
    for (size_t i = 0; i < n; ++i) out[i] = Bgr(src + i * 3);
  }
}

// Decodes run-length packets of [p, end) until n pixels are produced; false when the data ends
// first.
bool TgaRle(const uint8_t* p, const uint8_t* end, int bpp, size_t n, uint32_t* out) {
  size_t produced = 0;
  while (produced < n) {
    if (p >= end) return false;
    uint8_t h = *p++;
    size_t count = (h & 0x7Fu) + 1;
    if (count > n - produced) count = n - produced;
    if (h >= 0x80) {
      if (end - p < bpp) return false;
      uint32_t v = bpp == 4 ? bytes_GetU32(p) : Bgr(p);
      p += bpp;
      for (size_t i = 0; i < count; ++i) out[produced + i] = v;
    } else {
      if (static_cast<size_t>(end - p) < count * bpp) return false;
      TgaPixels(p, bpp, count, out + produced);
      p += count * bpp;
    }
    produced += count;
  }
  return true;
}

void FlipRows(uint32_t* pixels, int width, int height) {
  for (int k = 0; k < height / 2; ++k) {
    uint32_t* a = pixels + static_cast<size_t>(k) * width;
    uint32_t* b = pixels + static_cast<size_t>(height - 1 - k) * width;
    for (int x = 0; x < width; ++x) {
      uint32_t t = a[x];
      a[x] = b[x];
      b[x] = t;
    }
  }
}

// The fewest bytes after the header and ID field that a TGA of this header can have.
uint64_t TgaMinimumData(const uint8_t* head, size_t n) {
  const int type = head[2], depth = head[16];
  switch (type) {
    case 1: return head[7] == 24 ? uint64_t{bytes_GetU16(head + 5)} * 3 + n : 0;
    case 2: return depth == 24 || depth == 32 ? n * (depth / 8) : 0;
    case 3: return depth == 8 ? n : 0;
    case 10: return depth == 24 || depth == 32 ? (n + 127) / 128 * (1 + depth / 8) : 0;
    default: return 0;
  }
}

int DecodeTga(const uint8_t* data, size_t size, int width, int height, uint32_t* out) {
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  const size_t start = kTgaHeaderSize + data[0];
  const int type = data[2];
  const int depth = data[16];
  const uint8_t* end = data + size;
  const size_t avail = size > start ? size - start : 0;
  const uint8_t* p = data + start;

  switch (type) {
    case 1: {
      if (data[7] != 24) break;
      const size_t map_len = bytes_GetU16(data + 5);
      if (avail < map_len * 3 + n) return IMAGE_UNSUPPORTED;
      const uint8_t* map = p;
      const uint8_t* idx = p + map_len * 3;
      for (size_t i = 0; i < n; ++i) {
        if (idx[i] >= map_len) return IMAGE_UNSUPPORTED;
        out[i] = Bgr(map + size_t{idx[i]} * 3);
      }
      return IMAGE_OK;
    }
    case 2:
      if (depth != 24 && depth != 32) break;
      if (avail / (depth / 8) < n) return IMAGE_UNSUPPORTED;
      TgaPixels(p, depth / 8, n, out);
      return IMAGE_OK;
    case 3:
      if (depth != 8) break;
      if (avail < n) return IMAGE_UNSUPPORTED;
      for (size_t i = 0; i < n; ++i) out[i] = uint32_t{p[i]} * 0x010101u;
      return IMAGE_OK;
    case 10:
      if (depth != 24 && depth != 32) break;
      if (start > size) return IMAGE_UNSUPPORTED;
      return TgaRle(p, end, depth / 8, n, out) ? IMAGE_OK : IMAGE_UNSUPPORTED;
    default: break;
  }
  // a kind this reader does not decode (no image data, 16-bit, run-length colour-mapped or
  // grey) is refused rather than shown as a black image
  return IMAGE_UNSUPPORTED;
}

// ---- R16 ----

uint32_t BandColor(uint16_t sample) {
  const uint32_t v = sample >> 5u;
  const uint32_t k = v / 192u;
  const uint32_t t = v - 192u * k + 64u;
  const uint32_t h = t >> 1u;
  uint32_t r = 0, g = 0, b = 0;
  switch (k) {
    case 0: b = t; break;
    case 1:
      g = h;
      b = t;
      break;
    case 2:
      g = t;
      b = t;
      break;
    case 3:
      g = t;
      b = h;
      break;
    case 4: g = t; break;
    case 5:
      r = h;
      g = t;
      break;
    case 6:
      r = t;
      g = t;
      break;
    case 7:
      r = t;
      g = h;
      break;
    case 8: r = t; break;
    case 9:
      r = t;
      b = h;
      break;
    default:
      r = t;
      b = t;
      break;  // band 10
  }
  return (r << 16) | (g << 8) | b;
}

// ---- PCX writing ----

void EncodeRow(const uint8_t* row, int width, std::vector<uint8_t>& out) {
  auto emit = [&out](uint8_t value, int count, bool last) {
    if (count == 1 && value < 0xC0 && !last) {
      out.push_back(value);
    } else {
      out.push_back(static_cast<uint8_t>(0xC0 | count));
      out.push_back(value);
    }
  };
  uint8_t cur = row[0];
  int count = 1;
  for (int i = 1; i < width; ++i) {
    uint8_t b = row[i];
    if (b == cur) {
      if (count == 63) {
        emit(cur, 63, false);
        count = 1;
      } else {
        ++count;
      }
    } else {
      emit(cur, count, false);
      cur = b;
      count = 1;
    }
  }
  emit(cur, count, true);
}

}  // namespace

// ==== option ====

void image_SetOption16BitBands(bool on) { g_option_16bit_bands = on; }
bool image_Option16BitBands() { return g_option_16bit_bands; }

// ==== readers ====

int image_LoadPcx(IMAGE& image, const char* file_name) { return ReadPcx(file_name, image, false); }

int image_LoadPcxGreen(IMAGE& image, const char* file_name) {
  return ReadPcx(file_name, image, true);
}

int image_LoadTga(IMAGE& image, const char* file_name) {
  if (!file_Exists(file_name)) return IMAGE_NOT_FOUND;
  uint8_t head[kTgaHeaderSize];
  bool have_head = ReadHead(file_name, head, kTgaHeaderSize);
  image_Free(image);
  if (!have_head) return IMAGE_UNSUPPORTED;
  const int width = bytes_GetU16(head + 12);
  const int height = bytes_GetU16(head + 14);
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return IMAGE_UNSUPPORTED;
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  long size = WholeSize(file_name);
  if (size < 0) return IMAGE_NOT_FOUND;
  if (static_cast<uint64_t>(size) < kTgaHeaderSize + head[0] + TgaMinimumData(head, cells))
    return IMAGE_UNSUPPORTED;
  if (!AllocPixels(image, width, height, cells * 4, IMAGE_FORM_RGB32, "TGA IMAGE"))
    return IMAGE_NO_MEMORY;

  std::unique_ptr<uint8_t[]> data = GetHeapBuffer(size);
  if (!data) return IMAGE_NO_MEMORY;
  if (!ReadWhole(file_name, data.get(), size) || size < kTgaHeaderSize) return IMAGE_UNSUPPORTED;

  uint32_t* out = reinterpret_cast<uint32_t*>(image.pixels);
  int r = DecodeTga(data.get(), static_cast<size_t>(size), width, height, out);
  if (r != IMAGE_OK) return r;
  data.reset();
  // always turned over: the origin bit of the descriptor is not consulted
  FlipRows(out, width, height);
  return IMAGE_OK;
}

int image_LoadR16(IMAGE& image, const char* file_name) {
  if (!file_Exists(file_name)) return IMAGE_NOT_FOUND;
  uint8_t head[kR16HeaderSize];
  if (!ReadHead(file_name, head, kR16HeaderSize)) return IMAGE_UNSUPPORTED;
  if (head[0] != 'R' || head[1] != '1' || head[2] != '6' || head[3] != 'a')
    return IMAGE_UNSUPPORTED;  // the previous image stays
  image_Free(image);
  const int32_t width = static_cast<int32_t>(bytes_GetU32(head + 4));
  const int32_t height = static_cast<int32_t>(bytes_GetU32(head + 8));
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return IMAGE_UNSUPPORTED;
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  long size = WholeSize(file_name);
  if (size < 0) return IMAGE_NOT_FOUND;
  if (static_cast<size_t>(size) < kR16HeaderSize + cells * 2) return IMAGE_UNSUPPORTED;
  if (!AllocPixels(image, width, height, cells * 4, IMAGE_FORM_RGB32, "R16 IMAGE"))
    return IMAGE_NO_MEMORY;

  std::unique_ptr<uint8_t[]> data = GetHeapBuffer(size);
  if (!data) return IMAGE_NO_MEMORY;
  if (!ReadWhole(file_name, data.get(), size)) return IMAGE_UNSUPPORTED;

  const uint8_t* s = data.get() + kR16HeaderSize;
  uint32_t* out = reinterpret_cast<uint32_t*>(image.pixels);
  if (g_option_16bit_bands) {
    for (size_t i = 0; i < cells; ++i) out[i] = BandColor(bytes_GetU16(s + i * 2));
  } else {
    for (size_t i = 0; i < cells; ++i) out[i] = bytes_GetU16(s + i * 2) & 0xFF00u;
  }
  return IMAGE_OK;
}

// ==== record ====

void image_Free(IMAGE& image) {
  if (image.pixels) mem_FreeMem(image.pixels);
  image_Clear(image);
}

void image_Clear(IMAGE& image) { image = IMAGE{}; }

std::span<const uint32_t> image_Pixels32(const IMAGE& image) {
  if (image.form != IMAGE_FORM_RGB32 || !image.pixels || image.width < 1 || image.height < 1)
    return {};
  return {reinterpret_cast<const uint32_t*>(image.pixels),
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height)};
}

std::span<uint32_t> image_Pixels32Mut(IMAGE& image) {
  if (image.form != IMAGE_FORM_RGB32 || !image.pixels || image.width < 1 || image.height < 1)
    return {};
  return {reinterpret_cast<uint32_t*>(image.pixels),
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height)};
}

std::span<const uint8_t> image_Indices(const IMAGE& image) {
  if (image.form != IMAGE_FORM_INDEXED || !image.pixels || image.width < 1 || image.height < 1)
    return {};
  return {image.pixels, static_cast<size_t>(image.width) * static_cast<size_t>(image.height)};
}

std::span<const uint32_t> image_Palette(const IMAGE& image) {
  if (image.form != IMAGE_FORM_INDEXED || !image.palette) return {};
  return {image.palette, IMAGE_PALETTE_ENTRIES};
}

// ==== writer ====

bool image_EncodePcx(std::span<const uint8_t> pixels, std::span<const uint8_t> palette, int width,
                     int height, std::vector<uint8_t>& out) {
  out.clear();
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF ||
      pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) ||
      palette.size() < IMAGE_PALETTE_BYTES)
    return false;
  out.reserve(kPcxDataStart + static_cast<size_t>(width) * height / 2 + 1 + IMAGE_PALETTE_BYTES);
  out.assign(kPcxDataStart, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  out[8] = static_cast<uint8_t>((width - 1) & 0xFF);
  out[9] = static_cast<uint8_t>((width - 1) >> 8);
  out[10] = static_cast<uint8_t>((height - 1) & 0xFF);
  out[11] = static_cast<uint8_t>((height - 1) >> 8);
  out[65] = 1;  // planes
  out[66] = static_cast<uint8_t>(width & 0xFF);
  out[67] = static_cast<uint8_t>(width >> 8);
  out[68] = 1;  // colour palette
  for (int row = 0; row < height; ++row)
    EncodeRow(pixels.data() + static_cast<size_t>(row) * width, width, out);
  out.push_back(12);
  out.insert(out.end(), palette.begin(), palette.begin() + IMAGE_PALETTE_BYTES);
  return true;
}

bool image_EncodePng(std::span<const uint32_t> pixels, int width, int height,
                     std::vector<uint8_t>& out, std::string* why) {
  out.clear();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width < 1 || height < 1 || width > INT32_MAX / 3 || pixels.size() < count) {
    if (why) *why = "not an image";
    return false;
  }
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // the first call measures, the second writes
  if (png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), width * 3, nullptr)) {
    out.resize(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), width * 3, nullptr)) {
      out.resize(size);
      return true;
    }
  }
  if (why) *why = png.message;
  out.clear();
  return false;
}

int image_SavePcx(std::span<const uint8_t> pixels, std::span<const uint8_t> palette,
                  const char* file_name, int width, int height) {
  if (!file_name || !*file_name) return 0;
  std::vector<uint8_t> bytes;
  if (!image_EncodePcx(pixels, palette, width, height, bytes)) return 0;
  return save_WriteAtomic(file_name, std::span<const uint8_t>(bytes)) ? 1 : 0;
}
