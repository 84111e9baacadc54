// terrainfill.cpp -- the terrain fill of the map image: one pass over every pixel with 16.16
// fixed-point stepping through the repeating 1024 x 1024 planes.
//
// step = trunc(256 / zoom) cells per pixel in 16.16; the first pixel of the image lies at
// trunc(center * 256) - step * half (y negated, since rows of the planes run southward). All
// position arithmetic is done in unsigned 32 bits: only bits 10 ... 25 of a position are ever
// read (texel, then cell), and those bits come out the same whatever wraps above them.
//
// Each combination of display mode, water and detail has its own row loop (a template
// instance), so the per-pixel work carries no mode tests; a row's plane rows are found once.
// With SSE2 four pixels are shaded at once (the detail blend as sixteen 16-bit lanes) and
// written with streaming stores: the image is larger than the caches and is not read back
// during the fill, so its lines need not be fetched before they are overwritten.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mapview/render.h"
#include "mapview/view.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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
  uint32_t x_start;
  uint32_t step;
  uint32_t water;             // water byte w (0: no water)
  const uint32_t* value_row;  // the row of the plane shown
  const uint32_t* elev_row;   // the row of the elevation plane
  const uint8_t* char_row;    // the row of the character map
  const uint32_t* tile_row;   // texel row within tile 0 of the detail tiles
  const uint32_t* cols;       // per column of the image: its cell column (the same each row)
  const uint32_t* texels;     // per column: its texel column within a tile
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

// One pixel from its plane value v, elevation e and texel d.
template <MODE mode, bool water, bool detail>
inline uint32_t Shade(uint32_t v, uint32_t e, uint32_t d, uint32_t w) {
  if constexpr (detail) v = DetailBlendScalar(v, d);
  const bool wet = water && UnderWater(e, w);
  if constexpr (mode == DEPTH) return wet ? ((v >> 7) & 0x1010FFu) : (v & 0xFFFFFF00u);
  return wet ? map_WaterTint(v) : v;
}

#if defined(__SSE2__)
// Blends four colour values with four texels, each byte as a 16-bit lane: a byte b unpacked
// with itself is b * 257, so one shift gives (b * 257) >> 1.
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

template <MODE mode, bool water, bool detail>
inline __m128i Shade4(__m128i v, __m128i e, __m128i d, __m128i w) {
  if constexpr (detail) v = DetailBlend4(v, d);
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
      b = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(v, 1), _mm_set1_epi32(0x7F7F7F7F)),
                        _mm_set1_epi32(0x40353F4D));
    }
    return _mm_or_si128(_mm_and_si128(dry, a), _mm_andnot_si128(dry, b));
  }
}
#endif

template <MODE mode, bool water, bool detail>
void FillRow(const FILL& f) {
  uint32_t* __restrict out = f.out;
  const uint32_t* __restrict vr = f.value_row;
  const uint32_t* __restrict er = f.elev_row;
  const uint8_t* __restrict cr = f.char_row;
  const uint32_t* __restrict tr = f.tile_row;
  const uint32_t* __restrict cols = f.cols;
  const uint32_t* __restrict tex = f.texels;
  const uint32_t w = f.water;
  const int width = f.width;
  int c = 0;
  // The plane value, elevation and texel of column k (unused ones are never read).
  auto texel = [&](int k, uint32_t col) {
    return tr[static_cast<size_t>(cr[col]) * kTileTexels + tex[k]];
  };
  auto pixel = [&](int k) {
    const uint32_t col = cols[k];
    const uint32_t v = vr[col];
    const uint32_t e = (water && mode != DEPTH) ? er[col] : v;
    const uint32_t d = detail ? texel(k, col) : 0;
    return Shade<mode, water, detail>(v, e, d, w);
  };
#if defined(__SSE2__)
  // Up to the first 16-byte boundary one by one, then four at a time with streaming stores.
  while (c < width && (reinterpret_cast<uintptr_t>(out + c) & 15) != 0) {
    out[c] = pixel(c);
    ++c;
  }
  {
    const __m128i wv = _mm_set1_epi32(static_cast<int>(w));
    for (; c + 4 <= width; c += 4) {
      const uint32_t c0 = cols[c], c3 = cols[c + 3];
      __m128i v, e, d;
      if (detail && c0 == c3) {
        // The four pixels show one cell (with detail the columns advance by 0 or 1 cell per
        // pixel, so equal ends mean equal columns): one colour, one tile, four texels.
        const uint32_t* __restrict tile = tr + static_cast<size_t>(cr[c0]) * kTileTexels;
        v = _mm_set1_epi32(static_cast<int>(vr[c0]));
        e = water && mode != DEPTH ? _mm_set1_epi32(static_cast<int>(er[c0])) : v;
        d = Set4(tile[tex[c]], tile[tex[c + 1]], tile[tex[c + 2]], tile[tex[c + 3]]);
      } else {
        const uint32_t c1 = cols[c + 1], c2 = cols[c + 2];
        v = Set4(vr[c0], vr[c1], vr[c2], vr[c3]);
        e = v;
        d = v;
        if constexpr (water && mode != DEPTH) e = Set4(er[c0], er[c1], er[c2], er[c3]);
        if constexpr (detail)
          d = Set4(texel(c, c0), texel(c + 1, c1), texel(c + 2, c2), texel(c + 3, c3));
      }
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + c),
                       Shade4<mode, water, detail>(v, e, d, wv));
    }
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
    _mm_store_si128(reinterpret_cast<__m128i*>(out + k), Shade4<mode, true, false>(v, e, v, wv));
  }
}
#endif

using ROW_FN = void (*)(const FILL&);

template <MODE mode>
ROW_FN Pick(bool water, bool detail) {
  if (detail) return water ? FillRow<mode, true, true> : FillRow<mode, false, true>;
  return water ? FillRow<mode, true, false> : FillRow<mode, false, false>;
}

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

void map_FillTerrain(MAP_IMAGE& image, const MAP_TERRAIN_SOURCE& src) {
  if (image.width <= 0 || image.height <= 0) return;
  const MAP_VIEW& view = view_State();
  const VIEW_TRANSFORM& t = view_Transform();

  // trunc(256 / zoom), kept within what 32 bits hold for zooms outside the usual range.
  const double q = 256.0 / static_cast<double>(t.zoom);
  uint32_t step = 0;
  if (q >= 4294967295.0 || q != q)
    step = 0xFFFFFFFFu;
  else if (q > 0)
    step = static_cast<uint32_t>(q);

  FILL f{};
  f.width = image.width;
  f.step = step;
  f.x_start = StartOf(t.center[0] * 256.0f, step, t.half_width);
  const uint32_t y_start = StartOf(t.center[1] * -256.0f, step, t.half_height);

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
      row_fn = Pick<DEPTH>(water, false);
      break;
    case VIEW_TERRAIN_FIRST_ORDER:
      shown = src.first_order;
      row_fn = Pick<FIRST_ORDER>(water, false);
      break;
    default:
      detail = step < 65536u && (view.flags & VIEW_SHOW_DETAIL) && src.terrain_detail == 1 &&
               src.detail_tiles != nullptr;
      row_fn = Pick<COLOR>(water, detail);
      break;
  }

  // Every row steps through the same columns: find them once.
  thread_local std::vector<uint32_t> cols, texels;
  cols.resize(static_cast<size_t>(image.width));
  texels.resize(static_cast<size_t>(image.width));
  uint32_t xf = f.x_start;
  for (int c = 0; c < image.width; ++c, xf += step) {
    cols[c] = (xf >> 16) & kCellMask;
    texels[c] = (xf >> 10) & (kTileSide - 1);
  }
  f.cols = cols.data();
  f.texels = texels.data();

#if defined(__SSE2__)
  // A far view with water: each image row visits every cell of its plane row, so the plane row
  // is shaded once and its finished values are gathered.
  void (*shade_row)(const uint32_t*, const uint32_t*, uint32_t, uint32_t*) = nullptr;
  if (water && !detail && step >= 32768u) {
    shade_row = view.terrain_view == VIEW_TERRAIN_DEPTH         ? ShadeRow<DEPTH>
                : view.terrain_view == VIEW_TERRAIN_FIRST_ORDER ? ShadeRow<FIRST_ORDER>
                                                                : ShadeRow<COLOR>;
    row_fn = FillRow<COLOR, false, false>;  // the values are final: copied as they are
  }
  alignas(16) thread_local uint32_t shaded[kCells];
  size_t shaded_row = SIZE_MAX;
#endif

  uint32_t yf = y_start;
  for (int r = 0; r < image.height; ++r, yf += step) {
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
      f.char_row = src.characters ? src.characters + row * kCells : kZeroChars;
      f.tile_row = src.detail_tiles + ((yf >> 10) & (kTileSide - 1)) * kTileSide;
    }
#if defined(__SSE2__)
    // The plane rows of the next image row are fetched while this one is shaded.
    if (r + 1 < image.height && step >= 65536u) {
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
