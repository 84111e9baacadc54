// terrainfill.cpp -- the terrain fill of the map image: one pass over every pixel with 16.16
// fixed-point stepping through the repeating 1024 x 1024 planes.
//
// step = trunc(256 / zoom) cells per pixel in 16.16; the first pixel of the image lies at
// trunc(center * 256) - step * half (y negated, since rows of the planes run southward). All
// position arithmetic is done in unsigned 32 bits: only bits 10 ... 25 of a position are ever
// read (texel, then cell), and those bits come out the same whatever wraps above them.
//
// Every row walks the same columns, so the cell column and texel column of each image column are
// found once per fill. Each combination of display mode and water has its own row loop (a
// template instance), so the per-pixel work carries no mode tests. With SSE2 four pixels are
// shaded at once, with AVX2 (checked at run time) eight; the image is written with streaming
// stores: it is larger than the caches and is not read back during the fill, so its lines need
// not be fetched before they are overwritten.
//
// Detail (colour map at close zooms): every image row of one plane row shows the same cells in
// the same columns, so per plane row each column's colour, water test and tile are looked up
// once into column tables; an image row then only fetches one texel per pixel and blends.
// At exactly one texel per pixel the eight texels of an eight-pixel step are usually side by side
// in their tile row and are then read with one load.
//
// Closer than one plane row (or, with detail, one texel row) per pixel, neighbouring image rows
// often show the same plane row and texel row; such a row is a copy of the one above it.
//
// Bands: every row depends only on its own position, so the image is filled in bands of rows at
// once on the pool's threads; each band finds its own column tables and starts with a row of its
// own (never a copy of the band above).
#include "mapview/terrainfill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/parallel.h"
#include "mapview/view.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The AVX2 loops are compiled for that instruction set alone and chosen at run time, so the
// program still runs on any x86-64.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MD_FILL_AVX2 1
#include <immintrin.h>
#define MD_AVX2 __attribute__((target("avx2")))
#else
#define MD_FILL_AVX2 0
#endif

namespace {

constexpr int kCells = VIEW_TERRAIN_CELLS;
constexpr uint32_t kCellMask = kCells - 1;
constexpr int kTileSide = 64;
constexpr int kTileTexels = kTileSide * kTileSide;

// Planes that are missing read as zeros.
alignas(64) const uint32_t kZeroRow[kCells] = {};
const uint8_t kZeroChars[kCells] = {};

struct FILL {
  uint32_t* out;
  int width;
  uint32_t water;             // water byte w (0: no water)
  const uint32_t* value_row;  // the row of the plane shown
  const uint32_t* elev_row;   // the row of the elevation plane
  const uint32_t* cols;       // per column of the image: its cell column (the same each row)
  // Detail only, per column for the current plane row (see DETAIL_TABLES):
  const uint32_t* cell_value;  // the colour of its cell
  const uint32_t* cell_wet;    // all ones when its cell is under water, else 0
  const uint32_t* texel_at;    // its texel's index in the tiles, less the texel row
  const uint32_t* tiles_row;   // the detail tiles offset by this image row's texel row
};

enum MODE { COLOR, DEPTH, FIRST_ORDER };

inline bool UnderWater(uint32_t elevation, uint32_t w) { return ((elevation >> 8) & 0xFF) <= w; }

uint32_t DetailBlendScalar(uint32_t c, uint32_t d) {
  const uint32_t ws = ((d >> 24) * 257u) >> 1;
  uint32_t r = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t ck = (c >> (8 * k)) & 0xFF;
    const uint32_t dk = (d >> (8 * k)) & 0xFF;
    const uint32_t wd = (dk * 257u) >> 1;
    const uint32_t wc = (ck * 257u) >> 1;
    const uint32_t t = (ws * wc) >> 16;
    const uint32_t u = std::min<uint32_t>(65535u, wd + t);
    r |= std::min<uint32_t>(255u, u >> 6) << (8 * k);
  }
  return r;
}

// One pixel from its plane value v and elevation e (no detail).
template <MODE mode, bool water>
inline uint32_t Shade(uint32_t v, uint32_t e, uint32_t w) {
  const bool wet = water && UnderWater(e, w);
  if constexpr (mode == DEPTH) return wet ? ((v >> 7) & 0x1010FFu) : (v & 0xFFFFFF00u);
  return wet ? map_WaterTint(v) : v;
}

// One detail pixel from its cell's colour, its texel and its cell's water mask.
template <bool water>
inline uint32_t ShadeDetail(uint32_t v, uint32_t d, uint32_t wet) {
  const uint32_t px = DetailBlendScalar(v, d);
  return water && wet ? map_WaterTint(px) : px;
}

#if defined(__SSE2__)
// Blends four colour values with four texels, each byte as a 16-bit lane: a byte b unpacked
// with itself is b * 257, so one shift gives (b * 257) >> 1. mulhi gives (ws * wc) >> 16, the
// saturating add min(65535, wd + t), and the final pack min(255, u >> 6) (u >> 6 <= 1023 is a
// positive 16-bit value, which the pack clamps to 255).
inline __m128i DetailBlend4(__m128i c, __m128i d) {
  const __m128i wc_lo = _mm_srli_epi16(_mm_unpacklo_epi8(c, c), 1);
  const __m128i wc_hi = _mm_srli_epi16(_mm_unpackhi_epi8(c, c), 1);
  const __m128i wd_lo = _mm_srli_epi16(_mm_unpacklo_epi8(d, d), 1);
  const __m128i wd_hi = _mm_srli_epi16(_mm_unpackhi_epi8(d, d), 1);
  // The texel's alpha lane (lane 3 of each pixel) spread over its pixel's four lanes.
  const __m128i ws_lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wd_lo, 0xFF), 0xFF);
  const __m128i ws_hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wd_hi, 0xFF), 0xFF);
  const __m128i u_lo = _mm_adds_epu16(wd_lo, _mm_mulhi_epu16(ws_lo, wc_lo));
  const __m128i u_hi = _mm_adds_epu16(wd_hi, _mm_mulhi_epu16(ws_hi, wc_hi));
  return _mm_packus_epi16(_mm_srli_epi16(u_lo, 6), _mm_srli_epi16(u_hi, 6));
}

inline __m128i Tint4(__m128i v) {
  return _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(v, 1), _mm_set1_epi32(0x7F7F7F7F)),
                       _mm_set1_epi32(0x40353F4D));
}

// Four 32-bit values as one vector; pairing them in 64-bit registers first needs fewer moves into
// the vector unit than four separate ones.
inline __m128i Set4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
#if defined(__x86_64__)
  const uint64_t lo = a | static_cast<uint64_t>(b) << 32;
  const uint64_t hi = c | static_cast<uint64_t>(d) << 32;
  return _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<int64_t>(lo)),
                            _mm_cvtsi64_si128(static_cast<int64_t>(hi)));
#else
  return _mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
                        static_cast<int>(d));
#endif
}

template <MODE mode, bool water>
inline __m128i Shade4(__m128i v, __m128i e, __m128i w) {
  if constexpr (!water) {
    if constexpr (mode == DEPTH)
      return _mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFFFFFF00u)));
    return v;
  } else {
    const __m128i level = _mm_and_si128(_mm_srli_epi32(e, 8), _mm_set1_epi32(0xFF));
    const __m128i dry = _mm_cmpgt_epi32(level, w);
    __m128i a, b;  // dry and wet values
    if constexpr (mode == DEPTH) {
      a = _mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFFFFFF00u)));
      b = _mm_and_si128(_mm_srli_epi32(v, 7), _mm_set1_epi32(0x1010FF));
    } else {
      a = v;
      b = Tint4(v);
    }
    return _mm_or_si128(_mm_and_si128(dry, a), _mm_andnot_si128(dry, b));
  }
}
#endif

// ---- rows without detail ----

template <MODE mode, bool water>
void FillRow(const FILL& f) {
  uint32_t* __restrict out = f.out;
  const uint32_t* __restrict vr = f.value_row;
  const uint32_t* __restrict er = f.elev_row;
  const uint32_t* __restrict cols = f.cols;
  const uint32_t w = f.water;
  const int width = f.width;
  int c = 0;
  auto pixel = [&](int k) {
    const uint32_t col = cols[k];
    const uint32_t v = vr[col];
    const uint32_t e = (water && mode != DEPTH) ? er[col] : v;
    return Shade<mode, water>(v, e, w);
  };
#if defined(__SSE2__)
  // Up to the first 16-byte boundary one by one, then four at a time with streaming stores.
  while (c < width && (reinterpret_cast<uintptr_t>(out + c) & 15) != 0) {
    out[c] = pixel(c);
    ++c;
  }
  const __m128i wv = _mm_set1_epi32(static_cast<int>(w));
  for (; c + 4 <= width; c += 4) {
    const uint32_t c0 = cols[c], c1 = cols[c + 1], c2 = cols[c + 2], c3 = cols[c + 3];
    const __m128i v = Set4(vr[c0], vr[c1], vr[c2], vr[c3]);
    __m128i e = v;
    if constexpr (water && mode != DEPTH) e = Set4(er[c0], er[c1], er[c2], er[c3]);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + c), Shade4<mode, water>(v, e, wv));
  }
#endif
  for (; c < width; ++c) out[c] = pixel(c);
}

// ---- rows with detail ----

// The tables of the detail rows. With detail the step is below one cell, so from one column to
// the next the cell column stays or moves on by one: column c shows the plane row's cell
// first + rel[c] (mod 1024), rel rising by 0 or 1 per column. Per plane row the cells in view
// are looked up once (colour, tile, water), then spread over the columns; every image row that
// falls in the same plane row uses the same column tables.
struct DETAIL_TABLES {
  uint32_t first = 0;                           // cell column of image column 0
  int cells = 0;                                // cells in view: rel of the last column + 1
  std::vector<uint32_t> rel, texels;            // per column, the same for every row
  std::vector<uint32_t> cell_value, cell_tile;  // per cell in view (8 more, for vector loads)
  std::vector<uint32_t> cell_wet;
  std::vector<uint32_t> value, wet, texel_at;  // per column, for the current plane row
};

constexpr int kCellPad = 8;  // cell tables are read eight at a time from any cell in view

template <bool water>
void BuildCells(DETAIL_TABLES& d, const uint32_t* __restrict vr, const uint32_t* __restrict er,
                const uint8_t* __restrict cr, uint32_t w) {
  uint32_t* __restrict value = d.cell_value.data();
  uint32_t* __restrict tile = d.cell_tile.data();
  uint32_t* __restrict wet = d.cell_wet.data();
  for (int k = 0; k < d.cells; ++k) {
    const uint32_t col = (d.first + static_cast<uint32_t>(k)) & kCellMask;
    value[k] = vr[col];
    tile[k] = static_cast<uint32_t>(cr[col]) * kTileTexels;
    if constexpr (water) wet[k] = UnderWater(er[col], w) ? 0xFFFFFFFFu : 0u;
  }
}

// Spreads the cell tables over the columns: each column's colour, water mask and texel index.
template <bool water>
void SpreadCells(DETAIL_TABLES& d, int width) {
  const uint32_t* __restrict rel = d.rel.data();
  const uint32_t* __restrict texels = d.texels.data();
  const uint32_t* __restrict cv = d.cell_value.data();
  const uint32_t* __restrict ct = d.cell_tile.data();
  const uint32_t* __restrict cw = d.cell_wet.data();
  uint32_t* __restrict value = d.value.data();
  uint32_t* __restrict wet = d.wet.data();
  uint32_t* __restrict at = d.texel_at.data();
  for (int c = 0; c < width; ++c) {
    const uint32_t k = rel[c];
    value[c] = cv[k];
    at[c] = ct[k] + texels[c];
    if constexpr (water) wet[c] = cw[k];
  }
}

template <bool water>
void DetailRow(const FILL& f) {
  uint32_t* __restrict out = f.out;
  const uint32_t* __restrict value = f.cell_value;
  const uint32_t* __restrict wet = f.cell_wet;
  const uint32_t* __restrict at = f.texel_at;
  const uint32_t* __restrict tr = f.tiles_row;
  const int width = f.width;
  int c = 0;
  auto pixel = [&](int k) { return ShadeDetail<water>(value[k], tr[at[k]], water ? wet[k] : 0); };
#if defined(__SSE2__)
  while (c < width && (reinterpret_cast<uintptr_t>(out + c) & 15) != 0) {
    out[c] = pixel(c);
    ++c;
  }
  for (; c + 4 <= width; c += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + c));
    const __m128i d = Set4(tr[at[c]], tr[at[c + 1]], tr[at[c + 2]], tr[at[c + 3]]);
    __m128i px = DetailBlend4(v, d);
    if constexpr (water) {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wet + c));
      px = _mm_or_si128(_mm_and_si128(m, Tint4(px)), _mm_andnot_si128(m, px));
    }
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + c), px);
  }
#endif
  for (; c < width; ++c) out[c] = pixel(c);
}

#if defined(__SSE2__)
// Shades a whole plane row (all 1024 cells) with water, so that a far view, whose image rows
// visit every cell of their plane row, gathers finished values like a view without water.
template <MODE mode>
void ShadeRow(const uint32_t* __restrict vr, const uint32_t* __restrict er, uint32_t w,
              uint32_t* __restrict out) {
  const __m128i wv = _mm_set1_epi32(static_cast<int>(w));
  for (int k = 0; k < kCells; k += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vr + k));
    const __m128i e = mode == DEPTH ? v : _mm_loadu_si128(reinterpret_cast<const __m128i*>(er + k));
    _mm_store_si128(reinterpret_cast<__m128i*>(out + k), Shade4<mode, true>(v, e, wv));
  }
}
#endif

// ---- the same loops eight pixels at a time (AVX2) ----
// Each is the four-pixel loop above with 256-bit vectors. The unpacks and the pack of the detail
// blend work within each 128-bit half, so pixels come out in their order, as with SSE2.

#if MD_FILL_AVX2
bool HasAvx2() {
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return yes;
}

// base[idx[0]] ... base[idx[7]] as one vector. Gather instructions are slower than these loads
// on common processors.
MD_AVX2 inline __m256i Load8(const uint32_t* __restrict base, const uint32_t* __restrict idx) {
  __m128i lo = _mm_cvtsi32_si128(static_cast<int>(base[idx[0]]));
  __m128i hi = _mm_cvtsi32_si128(static_cast<int>(base[idx[4]]));
  lo = _mm_insert_epi32(lo, static_cast<int>(base[idx[1]]), 1);
  hi = _mm_insert_epi32(hi, static_cast<int>(base[idx[5]]), 1);
  lo = _mm_insert_epi32(lo, static_cast<int>(base[idx[2]]), 2);
  hi = _mm_insert_epi32(hi, static_cast<int>(base[idx[6]]), 2);
  lo = _mm_insert_epi32(lo, static_cast<int>(base[idx[3]]), 3);
  hi = _mm_insert_epi32(hi, static_cast<int>(base[idx[7]]), 3);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

MD_AVX2 inline __m256i Tint8(__m256i v) {
  return _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(v, 1), _mm256_set1_epi32(0x7F7F7F7F)),
                          _mm256_set1_epi32(0x40353F4D));
}

MD_AVX2 inline __m256i DetailBlend8(__m256i c, __m256i d) {
  const __m256i wc_lo = _mm256_srli_epi16(_mm256_unpacklo_epi8(c, c), 1);
  const __m256i wc_hi = _mm256_srli_epi16(_mm256_unpackhi_epi8(c, c), 1);
  const __m256i wd_lo = _mm256_srli_epi16(_mm256_unpacklo_epi8(d, d), 1);
  const __m256i wd_hi = _mm256_srli_epi16(_mm256_unpackhi_epi8(d, d), 1);
  // The alpha lane of each pixel (16-bit lane 3 of its four, bytes 6 and 7) copied to all four.
  const __m256i alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6,
                                         7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i ws_lo = _mm256_shuffle_epi8(wd_lo, alpha);
  const __m256i ws_hi = _mm256_shuffle_epi8(wd_hi, alpha);
  const __m256i u_lo = _mm256_adds_epu16(wd_lo, _mm256_mulhi_epu16(ws_lo, wc_lo));
  const __m256i u_hi = _mm256_adds_epu16(wd_hi, _mm256_mulhi_epu16(ws_hi, wc_hi));
  return _mm256_packus_epi16(_mm256_srli_epi16(u_lo, 6), _mm256_srli_epi16(u_hi, 6));
}

template <MODE mode, bool water>
MD_AVX2 inline __m256i Shade8(__m256i v, __m256i e, __m256i w) {
  const __m256i high = _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u));
  if constexpr (!water) {
    if constexpr (mode == DEPTH) return _mm256_and_si256(v, high);
    return v;
  } else {
    const __m256i level = _mm256_and_si256(_mm256_srli_epi32(e, 8), _mm256_set1_epi32(0xFF));
    const __m256i wet = _mm256_cmpgt_epi32(_mm256_add_epi32(w, _mm256_set1_epi32(1)), level);
    if constexpr (mode == DEPTH)
      return _mm256_blendv_epi8(
          _mm256_and_si256(v, high),
          _mm256_and_si256(_mm256_srli_epi32(v, 7), _mm256_set1_epi32(0x1010FF)), wet);
    return _mm256_blendv_epi8(v, Tint8(v), wet);
  }
}

template <MODE mode, bool water>
MD_AVX2 void FillRowAvx2(const FILL& f) {
  uint32_t* __restrict out = f.out;
  const uint32_t* __restrict vr = f.value_row;
  const uint32_t* __restrict er = f.elev_row;
  const uint32_t* __restrict cols = f.cols;
  const uint32_t w = f.water;
  const int width = f.width;
  int c = 0;
  auto pixel = [&](int k) {
    const uint32_t col = cols[k];
    const uint32_t v = vr[col];
    const uint32_t e = (water && mode != DEPTH) ? er[col] : v;
    return Shade<mode, water>(v, e, w);
  };
  while (c < width && (reinterpret_cast<uintptr_t>(out + c) & 31) != 0) {
    out[c] = pixel(c);
    ++c;
  }
  const __m256i wv = _mm256_set1_epi32(static_cast<int>(w));
  for (; c + 8 <= width; c += 8) {
    const __m256i v = Load8(vr, cols + c);
    __m256i e = v;
    if constexpr (water && mode != DEPTH) e = Load8(er, cols + c);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + c), Shade8<mode, water>(v, e, wv));
  }
  for (; c < width; ++c) out[c] = pixel(c);
}

// contiguous: the step is exactly one texel per pixel, so inside a cell the texels of eight
// columns usually lie side by side in their tile row. Where the eight texel indices are exactly
// at[c] + 0 ... 7, the eight texels are one plain load from tr + at[c] (the same values as eight
// single loads); elsewhere the texels are loaded one by one as usual.
template <bool water, bool contiguous>
MD_AVX2 void DetailRowAvx2(const FILL& f) {
  uint32_t* __restrict out = f.out;
  const uint32_t* __restrict value = f.cell_value;
  const uint32_t* __restrict wet = f.cell_wet;
  const uint32_t* __restrict at = f.texel_at;
  const uint32_t* __restrict tr = f.tiles_row;
  const int width = f.width;
  int c = 0;
  auto pixel = [&](int k) { return ShadeDetail<water>(value[k], tr[at[k]], water ? wet[k] : 0); };
  while (c < width && (reinterpret_cast<uintptr_t>(out + c) & 31) != 0) {
    out[c] = pixel(c);
    ++c;
  }
  for (; c + 8 <= width; c += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(value + c));
    __m256i d;
    if constexpr (contiguous) {
      const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + c));
      const __m256i want = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(at[c])),
                                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(idx, want)) == -1)
        d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tr + at[c]));
      else
        d = Load8(tr, at + c);
    } else {
      d = Load8(tr, at + c);
    }
    __m256i px = DetailBlend8(v, d);
    if constexpr (water)
      px = _mm256_blendv_epi8(px, Tint8(px),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wet + c)));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + c), px);
  }
  for (; c < width; ++c) out[c] = pixel(c);
}

MD_AVX2 inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
MD_AVX2 inline void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// BuildCells eight cells at a time over each stretch of the plane row that does not wrap.
template <bool water>
MD_AVX2 void BuildCellsAvx2(DETAIL_TABLES& d, const uint32_t* __restrict vr,
                            const uint32_t* __restrict er, const uint8_t* __restrict cr,
                            uint32_t w) {
  uint32_t* __restrict value = d.cell_value.data();
  uint32_t* __restrict tile = d.cell_tile.data();
  uint32_t* __restrict wet = d.cell_wet.data();
  // level <= w as w + 1 > level (both 0 ... 256, so the signed compare is exact)
  const __m256i above = _mm256_set1_epi32(static_cast<int>(w + 1));
  const __m256i byte = _mm256_set1_epi32(0xFF);
  int k = 0;
  while (k < d.cells) {
    const int col = static_cast<int>((d.first + static_cast<uint32_t>(k)) & kCellMask);
    const int run = std::min(d.cells - k, kCells - col);
    int j = 0;
    for (; j + 8 <= run; j += 8) {
      Store(value + k + j, Load(vr + col + j));
      const __m128i ch = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + col + j));
      Store(tile + k + j, _mm256_slli_epi32(_mm256_cvtepu8_epi32(ch), 12));  // x kTileTexels
      if constexpr (water) {
        const __m256i level = _mm256_and_si256(_mm256_srli_epi32(Load(er + col + j), 8), byte);
        Store(wet + k + j, _mm256_cmpgt_epi32(above, level));
      }
    }
    for (; j < run; ++j) {
      value[k + j] = vr[col + j];
      tile[k + j] = static_cast<uint32_t>(cr[col + j]) * kTileTexels;
      if constexpr (water) wet[k + j] = UnderWater(er[col + j], w) ? 0xFFFFFFFFu : 0u;
    }
    k += run;
  }
}

// SpreadCells eight columns at a time: eight columns span at most eight cells (rel rises by 0 or
// 1 per column), so the eight cells from the first column's one hold all their values, and a
// permutation by rel - rel of the first column picks them.
template <bool water>
MD_AVX2 void SpreadCellsAvx2(DETAIL_TABLES& d, int width) {
  const uint32_t* __restrict rel = d.rel.data();
  const uint32_t* __restrict texels = d.texels.data();
  const uint32_t* __restrict cv = d.cell_value.data();
  const uint32_t* __restrict ct = d.cell_tile.data();
  const uint32_t* __restrict cw = d.cell_wet.data();
  uint32_t* __restrict value = d.value.data();
  uint32_t* __restrict wet = d.wet.data();
  uint32_t* __restrict at = d.texel_at.data();
  int c = 0;
  for (; c + 8 <= width; c += 8) {
    const uint32_t k = rel[c];
    const __m256i idx = _mm256_sub_epi32(Load(rel + c), _mm256_set1_epi32(static_cast<int>(k)));
    Store(value + c, _mm256_permutevar8x32_epi32(Load(cv + k), idx));
    Store(at + c,
          _mm256_add_epi32(_mm256_permutevar8x32_epi32(Load(ct + k), idx), Load(texels + c)));
    if constexpr (water) Store(wet + c, _mm256_permutevar8x32_epi32(Load(cw + k), idx));
  }
  for (; c < width; ++c) {
    const uint32_t k = rel[c];
    value[c] = cv[k];
    at[c] = ct[k] + texels[c];
    if constexpr (water) wet[c] = cw[k];
  }
}

template <MODE mode>
MD_AVX2 void ShadeRowAvx2(const uint32_t* __restrict vr, const uint32_t* __restrict er, uint32_t w,
                          uint32_t* __restrict out) {
  const __m256i wv = _mm256_set1_epi32(static_cast<int>(w));
  for (int k = 0; k < kCells; k += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(vr + k));
    const __m256i e =
        mode == DEPTH ? v : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(er + k));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + k), Shade8<mode, true>(v, e, wv));
  }
}
#endif

using ROW_FN = void (*)(const FILL&);
using SHADE_FN = void (*)(const uint32_t*, const uint32_t*, uint32_t, uint32_t*);

template <MODE mode>
ROW_FN PickRow(bool water, bool avx2) {
#if MD_FILL_AVX2
  if (avx2) return water ? FillRowAvx2<mode, true> : FillRowAvx2<mode, false>;
#endif
  (void)avx2;
  return water ? FillRow<mode, true> : FillRow<mode, false>;
}

ROW_FN PickDetail(bool water, bool avx2, bool one_texel_per_pixel) {
#if MD_FILL_AVX2
  if (avx2 && one_texel_per_pixel)
    return water ? DetailRowAvx2<true, true> : DetailRowAvx2<false, true>;
  if (avx2) return water ? DetailRowAvx2<true, false> : DetailRowAvx2<false, false>;
#endif
  (void)avx2;
  (void)one_texel_per_pixel;
  return water ? DetailRow<true> : DetailRow<false>;
}

#if defined(__SSE2__)
SHADE_FN PickShade(int terrain_view, bool avx2) {
#if MD_FILL_AVX2
  if (avx2)
    return terrain_view == VIEW_TERRAIN_DEPTH         ? ShadeRowAvx2<DEPTH>
           : terrain_view == VIEW_TERRAIN_FIRST_ORDER ? ShadeRowAvx2<FIRST_ORDER>
                                                      : ShadeRowAvx2<COLOR>;
#endif
  (void)avx2;
  return terrain_view == VIEW_TERRAIN_DEPTH         ? ShadeRow<DEPTH>
         : terrain_view == VIEW_TERRAIN_FIRST_ORDER ? ShadeRow<FIRST_ORDER>
                                                    : ShadeRow<COLOR>;
}
#endif

// The start of a row or column in 16.16 cells, wrapped to 32 bits.
uint32_t StartOf(float center_times_256, uint32_t step, int half) {
  const double v = std::trunc(static_cast<double>(center_times_256));
  // Only the low 32 bits matter; reduce first so the conversion is always defined.
  double m = std::fmod(v, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  const uint32_t start = static_cast<uint32_t>(static_cast<uint64_t>(m));
  return start - step * static_cast<uint32_t>(half);
}

}  // namespace

uint32_t map_DetailBlend(uint32_t color, uint32_t texel) { return DetailBlendScalar(color, texel); }

MAP_CELL_STEPPING map_CellStepping(const VIEW_TRANSFORM& t) {
  // trunc(256 / zoom), kept within what 32 bits hold for zooms outside the usual range.
  const double q = 256.0 / static_cast<double>(t.zoom);
  uint32_t step = 0;
  if (q >= 4294967295.0 || q != q)
    step = 0xFFFFFFFFu;
  else if (q > 0)
    step = static_cast<uint32_t>(q);
  return MAP_CELL_STEPPING{step, StartOf(t.center[0] * 256.0f, step, t.half_width),
                           StartOf(t.center[1] * -256.0f, step, t.half_height)};
}

void map_FillTerrain(MAP_IMAGE& image, const MAP_TERRAIN_SOURCE& src) {
  if (image.width <= 0 || image.height <= 0) return;
  const int count = map_BandCount(image);
  parallel_Run(count, [&](int k) { map_FillTerrainBand(map_BandOf(image, k, count), src); });
}

void map_FillTerrainBand(const MAP_BAND& band, const MAP_TERRAIN_SOURCE& src) {
  MAP_IMAGE& image = *band.image;
  if (image.width <= 0 || image.height <= 0 || band.first_row >= band.end_row) return;
  const MAP_VIEW& view = view_State();
  const VIEW_TRANSFORM& t = view_Transform();
#if MD_FILL_AVX2
  const bool avx2 = HasAvx2();
#else
  const bool avx2 = false;
#endif

  const MAP_CELL_STEPPING cells = map_CellStepping(t);
  const uint32_t step = cells.step;

  FILL f{};
  f.width = image.width;
  const uint32_t x_start = cells.x_start;
  const uint32_t y_start = cells.y_start;

  uint32_t w = 0;
  if (view.flags & VIEW_SHOW_WATER) w = static_cast<uint32_t>(src.water_level) & 0xFF;
  f.water = w;
  const bool water = w != 0;

  const uint32_t* shown = src.color;
  ROW_FN row_fn = nullptr;
  bool detail = false;
  switch (view.terrain_view) {
    case VIEW_TERRAIN_DEPTH:
      shown = src.elevation;
      row_fn = PickRow<DEPTH>(water, avx2);
      break;
    case VIEW_TERRAIN_FIRST_ORDER:
      shown = src.first_order;
      row_fn = PickRow<FIRST_ORDER>(water, avx2);
      break;
    default:
      detail = step < 65536u && (view.flags & VIEW_SHOW_DETAIL) && src.terrain_detail == 1 &&
               src.detail_tiles != nullptr;
      // A texel is 1024 in 16.16 cells (bits 10 ... 15).
      row_fn = detail ? PickDetail(water, avx2, step == 1024u) : PickRow<COLOR>(water, avx2);
      break;
  }

  // Every row steps through the same columns: find them once.
  const size_t width = static_cast<size_t>(image.width);
  thread_local std::vector<uint32_t> cols;
  cols.resize(width);
  uint32_t xf = x_start;
  for (size_t c = 0; c < width; ++c, xf += step) cols[c] = (xf >> 16) & kCellMask;
  f.cols = cols.data();

  // Detail: the column tables of the current plane row, rebuilt when the plane row changes.
  thread_local DETAIL_TABLES dt;
  void (*build_cells)(DETAIL_TABLES&, const uint32_t*, const uint32_t*, const uint8_t*, uint32_t) =
      nullptr;
  void (*spread)(DETAIL_TABLES&, int) = nullptr;
  if (detail) {
    dt.rel.resize(width);
    dt.texels.resize(width);
    xf = x_start;
    uint32_t rel = 0;
    for (size_t c = 0; c < width; ++c, xf += step) {
      if (c > 0 && cols[c] != cols[c - 1]) ++rel;
      dt.rel[c] = rel;
      dt.texels[c] = (xf >> 10) & (kTileSide - 1);
    }
    dt.first = cols[0];
    dt.cells = static_cast<int>(rel) + 1;
    const size_t cells = static_cast<size_t>(dt.cells) + kCellPad;
    dt.cell_value.assign(cells, 0);
    dt.cell_tile.assign(cells, 0);
    dt.cell_wet.assign(water ? cells : 0, 0);
    dt.value.resize(width);
    dt.texel_at.resize(width);
    dt.wet.resize(water ? width : 0);
    f.cell_value = dt.value.data();
    f.cell_wet = dt.wet.data();
    f.texel_at = dt.texel_at.data();
    build_cells = water ? BuildCells<true> : BuildCells<false>;
    spread = water ? SpreadCells<true> : SpreadCells<false>;
#if MD_FILL_AVX2
    static_assert(kTileTexels == 1 << 12, "BuildCellsAvx2 shifts by 12");
    if (avx2) {
      build_cells = water ? BuildCellsAvx2<true> : BuildCellsAvx2<false>;
      spread = water ? SpreadCellsAvx2<true> : SpreadCellsAvx2<false>;
    }
#endif
  }
  size_t built_row = SIZE_MAX;

#if defined(__SSE2__)
  // A far view with water: each image row visits every cell of its plane row, so the plane row
  // is shaded once and its finished values are gathered.
  SHADE_FN shade_row = nullptr;
  if (water && !detail && step >= 32768u) {
    shade_row = PickShade(view.terrain_view, avx2);
    row_fn = PickRow<COLOR>(false, avx2);  // the values are final: copied as they are
  }
  alignas(32) thread_local uint32_t shaded[kCells];
  size_t shaded_row = SIZE_MAX;
#endif

  // A row's pixels depend only on its plane row (bits 16 ... 25 of its position) and, with
  // detail, its texel row (bits 10 ... 15): the columns, tables and water level are the same for
  // every row. So at views closer than that, a row whose bits match the previous row's is a copy
  // of it (the copy reads the previous row's streamed stores, which this thread always sees).
  const uint32_t row_bits = detail ? 0xFFFFu : kCellMask << 6;
  uint32_t previous_bits = 0;

  uint32_t yf = y_start + step * static_cast<uint32_t>(band.first_row);
  for (int r = band.first_row; r < band.end_row; ++r, yf += step) {
    const uint32_t bits = (yf >> 10) & row_bits;
    if (r > band.first_row && bits == previous_bits) {
      std::memcpy(map_Row(image, r), map_Row(image, r - 1), width * sizeof(uint32_t));
      continue;
    }
    previous_bits = bits;
    const size_t row = (yf >> 16) & kCellMask;
    f.out = map_Row(image, r);
    f.value_row = shown ? shown + row * kCells : kZeroRow;
    f.elev_row = src.elevation ? src.elevation + row * kCells : kZeroRow;
#if defined(__SSE2__)
    if (shade_row) {
      if (row != shaded_row) shade_row(f.value_row, f.elev_row, w, shaded);
      shaded_row = row;
      f.value_row = shaded;
    }
#endif
    if (detail) {
      if (row != built_row) {
        build_cells(dt, f.value_row, f.elev_row,
                    src.characters ? src.characters + row * kCells : kZeroChars, w);
        spread(dt, image.width);
        built_row = row;
#if defined(__SSE2__)
        // The cells in view of the next plane row are fetched while this one is drawn.
        const size_t next = (row + 1) & kCellMask;
        const uint32_t* nv = shown ? shown + next * kCells : kZeroRow;
        const uint32_t* ne = src.elevation ? src.elevation + next * kCells : kZeroRow;
        const uint8_t* nc = src.characters ? src.characters + next * kCells : kZeroChars;
        for (int k = 0; k < dt.cells + 16; k += 16) {
          const uint32_t col =
              (dt.first + static_cast<uint32_t>(std::min(k, dt.cells - 1))) & kCellMask;
          _mm_prefetch(reinterpret_cast<const char*>(nv + col), _MM_HINT_T0);
          if (water) _mm_prefetch(reinterpret_cast<const char*>(ne + col), _MM_HINT_T0);
          if ((k & 63) == 0) _mm_prefetch(reinterpret_cast<const char*>(nc + col), _MM_HINT_T0);
        }
#endif
      }
      f.tiles_row = src.detail_tiles + ((yf >> 10) & (kTileSide - 1)) * kTileSide;
    }
#if defined(__SSE2__)
    // The plane rows of the next image row are fetched while this one is shaded.
    if (r + 1 < band.end_row && step >= 65536u) {
      const size_t next = ((yf + step) >> 16) & kCellMask;
      const char* a = reinterpret_cast<const char*>(shown ? shown + next * kCells : kZeroRow);
      const char* b = reinterpret_cast<const char*>(
          water && view.terrain_view != VIEW_TERRAIN_DEPTH && src.elevation
              ? src.elevation + next * kCells
              : kZeroRow);
      for (int k = 0; k < kCells * 4; k += 64) {
        _mm_prefetch(a + k, _MM_HINT_T0);
        _mm_prefetch(b + k, _MM_HINT_T0);
      }
    }
#endif
    row_fn(f);
  }
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are complete before anything draws over them
#endif
}
