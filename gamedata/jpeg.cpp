// jpeg.cpp -- baseline JFIF decoder.
//
// The decoder reads the marker segments in order, then decodes each scan MCU by MCU: Huffman
// decoding with a 64-bit bit buffer and look-ahead tables, the accurate integer inverse DCT
// (Loeffler-Ligtenberg-Moschytz, 13-bit constants, two fraction bits kept between the column and
// the row pass), and the JFIF YCbCr to RGB conversion in 16.16 fixed point. Subsampled
// components are enlarged by repeating samples: the sample for pixel x of a component with
// horizontal factor h is the one at x * h / hmax (likewise vertically). The pixels equal those of
// libjpeg-turbo set to the accurate integer IDCT without fancy upsampling, whose merged h2v1/h2v2
// upsampler also repeats the chroma samples and uses the same rounding tables.
//
// When the first scan holds every component (the usual case) each MCU row is decoded into a
// small row buffer per component and converted straight into the output, or into one band of
// rows that is handed to the caller's receiver (jpeg_DecodeRows): no full-size intermediate
// image exists. When the components come in several scans each component is
// decoded into a plane of its own and the planes are converted at EOI.
//
// Component counts: three components are JFIF YCbCr (Y first, then Cb, then Cr, in frame
// order); one component is grey and gives red = green = blue = Y. Two or four components pass
// the frame header (jpeg_GetSize reports their size) but have no colour meaning in JFIF, so
// jpeg_Decode refuses them before writing anything (libjpeg-turbo cannot turn CMYK or YCCK into
// RGB either).
//
// Markers: the data must start with SOI. Every APP0 must be a JFIF segment of major version 1,
// and one must come before the frame header. SOF0 is the only frame type decoded; SOF1-SOF3,
// SOF5-SOF7 and SOF9-SOF15 (extended, progressive, lossless, hierarchical, arithmetic) fail. DHT,
// DQT and DRI may come before any scan; RSTn and TEM outside a scan are passed over, and every
// other segment is skipped by its length. Between segments only 0xFF fill bytes may stand; after
// a scan's last MCU any leftover bytes up to the next marker are passed over, as libjpeg does.
//
// Damaged data: every segment length and count is checked against the data. The bit reader
// stops at a marker or at the end of the data and then supplies zero bits; a scan fails when it
// used any of those bits before its last MCU or before a restart, when the data ends without a
// marker, when a Huffman code matches no symbol, or when a restart marker is missing or out of
// sequence. A component that no scan delivered by EOI also fails the decode.
//
// SIMD: with SSE2 the inverse DCT works on 16-bit coefficients and 32-bit products the way
// libjpeg-turbo's SSE2 code does (dequantised values wrap to 16 bits, the first pass saturates to
// 16 bits, the result is clamped); the portable path follows libjpeg's C code (32-bit
// dequantisation, 64-bit products, a modulo-1024 range-limit table). The two differ only for
// coefficients far outside what an encoder produces from 8-bit samples.
#include "gamedata/jpeg.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define JPEG_SSE2 1
#else
#define JPEG_SSE2 0
#endif

namespace {

// ==== limits and fixed tables ====

constexpr int JPEG_MAX_COMPONENTS = 4;
constexpr int JPEG_MAX_TABLES = 4;     // quantisation and Huffman table numbers 0-3
constexpr int JPEG_MAX_SYMBOLS = 256;  // symbols of one Huffman table
constexpr int JPEG_MAX_SAMPLING = 4;
constexpr int JPEG_MAX_BLOCKS_IN_MCU = JPEG_MAX_COMPONENTS * JPEG_MAX_SAMPLING * JPEG_MAX_SAMPLING;
// Look-ahead of the Huffman tables: a code of up to this many bits, and most whole coefficients,
// take one table lookup; longer codes walk the canonical code.
constexpr int JPEG_FAST_BITS = 10;
constexpr int JPEG_FAST_SIZE = 1 << JPEG_FAST_BITS;
constexpr size_t JPEG_ROW_SLACK = 64;  // bytes (or values) past each buffer the SIMD code may read

enum : int {
  M_TEM = 0x01,
  M_SOF0 = 0xC0,
  M_DHT = 0xC4,
  M_JPG = 0xC8,
  M_DAC = 0xCC,
  M_RST0 = 0xD0,
  M_RST7 = 0xD7,
  M_SOI = 0xD8,
  M_EOI = 0xD9,
  M_SOS = 0xDA,
  M_DQT = 0xDB,
  M_DRI = 0xDD,
  M_APP0 = 0xE0,
};

// Zig-zag position -> natural (row-major) position. The 16 extra entries absorb a run that
// overshoots the end of a damaged block, as libjpeg does.
constexpr uint8_t kNaturalOrder[64 + 16] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// After the inverse DCT: index = value modulo 1024, result = value + 128 clamped to 0-255.
constexpr std::array<uint8_t, 1024> kRangeLimit = [] {
  std::array<uint8_t, 1024> t{};
  for (int i = 0; i < 1024; i++) {
    int v = (i < 512 ? i : i - 1024) + 128;
    t[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  return t;
}();

// JFIF YCbCr -> RGB in 16.16 fixed point: red = Y + 1.402 (Cr - 128),
// green = Y - 0.34414 (Cb - 128) - 0.71414 (Cr - 128), blue = Y + 1.772 (Cb - 128).
constexpr int32_t kFixCrR = 91881;
constexpr int32_t kFixCbB = 116130;
constexpr int32_t kFixCrG = 46802;
constexpr int32_t kFixCbG = 22554;
constexpr int32_t kOneHalf = 1 << 15;

struct JPEG_COLOR_TABLES {
  int16_t cr_r[256];  // red offset by Cr, rounded
  int16_t cb_b[256];  // blue offset by Cb, rounded
  int32_t cb_g[256];  // green offset by Cb, 16.16 with the rounding half
  int32_t cr_g[256];  // green offset by Cr, 16.16
};

constexpr JPEG_COLOR_TABLES kColor = [] {
  JPEG_COLOR_TABLES t{};
  for (int i = 0; i < 256; i++) {
    int32_t x = i - 128;
    t.cr_r[i] = int16_t((kFixCrR * x + kOneHalf) >> 16);
    t.cb_b[i] = int16_t((kFixCbB * x + kOneHalf) >> 16);
    t.cb_g[i] = -kFixCbG * x + kOneHalf;
    t.cr_g[i] = -kFixCrG * x;
  }
  return t;
}();

bool g_use_simd = JPEG_SSE2 != 0;

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
inline uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// ==== records ====

struct JPEG_HUFFMAN {
  bool defined;
  bool dc_usable;         // every symbol is a DC size category (0-15)
  int32_t maxcode[18];    // largest code of each length, -1 when none; [17] ends the walk
  int32_t valoffset[18];  // the symbol of code c of length l is symbols[c + valoffset[l]]
  uint8_t symbols[JPEG_MAX_SYMBOLS];
  uint16_t look[JPEG_FAST_SIZE];  // (length << 8) | symbol by the next bits; 0 = longer code
  int32_t fast[JPEG_FAST_SIZE];   // a whole coefficient whose code and extra bits fit the
                                  // look-ahead: (value << 16) | (run << 8) | bits; 0 = none
};

struct JPEG_COMPONENT {
  int id;
  int h, v;                         // sampling factors
  int tq;                           // quantisation table number
  int width_blocks, height_blocks;  // blocks a scan of this component alone covers
  size_t stride;                    // bytes per row of the sample buffer
  size_t rows;                      // rows the sample buffer holds
  std::vector<uint8_t> samples;
  std::vector<int32_t> map_x;  // pixel column -> sample column, when h < hmax
  bool coded;                  // a scan delivered it
};

struct JPEG_SCAN {
  int count;
  int comp[JPEG_MAX_COMPONENTS];  // frame component indices in scan order
  int td[JPEG_MAX_COMPONENTS], ta[JPEG_MAX_COMPONENTS];
};

struct JPEG_DECODER {
  std::span<const uint8_t> data;
  size_t pos;
  uint16_t quant[JPEG_MAX_TABLES][64];  // natural order
  bool quant_defined[JPEG_MAX_TABLES];
  JPEG_HUFFMAN dc[JPEG_MAX_TABLES];
  JPEG_HUFFMAN ac[JPEG_MAX_TABLES];
  int restart_interval;
  bool jfif_seen;
  bool frame_seen;
  bool scan_seen;
  bool planes;  // components come in several scans: whole planes, converted at EOI
  int width, height;
  int component_count;
  JPEG_COMPONENT comp[JPEG_MAX_COMPONENTS];
  int hmax, vmax;
  int mcu_cols, mcu_rows;
  // output and conversion scratch
  uint32_t* out;   // the whole image, or
  JPEG_ROWS rows;  // the receiver of each band of rows, which are converted into band
  void* rows_context;
  std::vector<uint32_t> band;
  int band_rows;
  std::vector<int16_t> term_r, term_g, term_b;
  std::vector<uint8_t> tmp_y, tmp_cb, tmp_cr;
  int64_t cached_cb_row, cached_cr_row;
};

// ==== bit reader ====

struct JPEG_BITS {
  const uint8_t* data;
  size_t size;
  size_t pos;    // next byte to read
  uint64_t buf;  // valid bits at the top
  int bits;      // valid bits in buf
  int pad;       // of those, zero bits supplied after a marker or the end
  bool stopped;  // a marker (or the end) was reached; pos stays on it
  bool ended;    // the data ended without a marker
  bool bad;      // a code matched no symbol, or zero bits were used up
};

void bits_RefillSlow(JPEG_BITS& r) {
  while (r.bits <= 56) {
    if (!r.stopped) {
      if (r.pos < r.size) {
        uint8_t b = r.data[r.pos];
        if (b != 0xFF) {
          r.pos++;
        } else if (r.pos + 1 < r.size && r.data[r.pos + 1] == 0x00) {
          r.pos += 2;  // stuffed 0xFF
        } else {
          r.stopped = true;  // a marker (or fill bytes before one)
          if (r.pos + 1 >= r.size) r.ended = true;
          continue;
        }
        r.buf |= uint64_t(b) << (56 - r.bits);
        r.bits += 8;
        continue;
      }
      r.stopped = true;
      r.ended = true;
    }
    // Past the data: zero bits. Using any of them means the data was cut short.
    if (r.bits < r.pad) {
      r.bad = true;
      r.pad = 0;
    }
    r.bits += 8;
    r.pad += 8;
  }
}

inline bool HasFFByte(uint64_t v) {
  uint64_t x = ~v;
  return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

// The hot loop keeps the bit buffer in locals (registers) and stores it back into JPEG_BITS only
// around the slow refill and at the end of a block.
struct JPEG_BITCACHE {
  uint64_t buf;
  int bits;
};

// Brings the buffer to at least 57 bits.
inline void bits_Refill(JPEG_BITS& r, JPEG_BITCACHE& c) {
  if (r.pos + 8 <= r.size && !r.stopped) {
    uint64_t v;
    std::memcpy(&v, r.data + r.pos, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    if (!HasFFByte(v)) {
      // The bits of the first byte not counted are ORed in again, identically, next time.
      c.buf |= v >> c.bits;
      int n = (63 - c.bits) >> 3;
      r.pos += size_t(n);
      c.bits += n * 8;
      return;
    }
  }
  r.buf = c.buf;
  r.bits = c.bits;
  bits_RefillSlow(r);
  c.buf = r.buf;
  c.bits = r.bits;
}

inline void bits_Skip(JPEG_BITCACHE& c, int n) {
  c.buf <<= n;
  c.bits -= n;
}

// Needs at least 16 bits in the buffer.
inline int bits_DecodeSymbol(JPEG_BITS& r, JPEG_BITCACHE& c, const JPEG_HUFFMAN& t) {
  uint32_t e = t.look[c.buf >> (64 - JPEG_FAST_BITS)];
  if (e != 0) {
    bits_Skip(c, int(e >> 8));
    return int(e & 0xFF);
  }
  int32_t code16 = int32_t(c.buf >> 48);
  for (int l = JPEG_FAST_BITS + 1; l <= 16; l++) {
    int32_t code = code16 >> (16 - l);
    if (code <= t.maxcode[l]) {
      bits_Skip(c, l);
      return t.symbols[(code + t.valoffset[l]) & 0xFF];
    }
  }
  r.bad = true;
  bits_Skip(c, 16);
  return 0;
}

// The signed value of s (1-15) extra bits; needs at least s bits in the buffer.
inline int bits_ReceiveExtend(JPEG_BITCACHE& c, int s) {
  int32_t v = int32_t(c.buf >> (64 - s));
  bits_Skip(c, s);
  int32_t keep = (v >> (s - 1)) - 1;  // 0 when the top bit is set, -1 otherwise
  return v - (keep & ((1 << s) - 1));
}

// Decodes one block's coefficients (not dequantised) into coef, which must be all zero.
// Returns the last zig-zag position written: 0 means only the DC value can be nonzero.
inline int DecodeBlock(JPEG_BITS& r, const JPEG_HUFFMAN& dc, const JPEG_HUFFMAN& ac, int32_t& pred,
                       int16_t* coef) {
  JPEG_BITCACHE c{r.buf, r.bits};
  if (c.bits < 32) bits_Refill(r, c);
  int32_t diff;
  int32_t e = dc.fast[c.buf >> (64 - JPEG_FAST_BITS)];
  if (e != 0) {
    bits_Skip(c, e & 0xFF);
    diff = e >> 16;
  } else {
    int s = bits_DecodeSymbol(r, c, dc);
    diff = s ? bits_ReceiveExtend(c, s) : 0;
  }
  // The prediction wraps like libjpeg's int; the coefficient keeps the low 16 bits.
  pred = int32_t(uint32_t(pred) + uint32_t(diff));
  coef[0] = int16_t(pred);

  int last = 0;
  for (int k = 1; k < 64;) {
    if (c.bits < 32) bits_Refill(r, c);
    e = ac.fast[c.buf >> (64 - JPEG_FAST_BITS)];
    if (e != 0) {
      bits_Skip(c, e & 0xFF);
      k += (e >> 8) & 0xFF;
      coef[kNaturalOrder[k]] = int16_t(e >> 16);
      last = k++;
      continue;
    }
    int sym = bits_DecodeSymbol(r, c, ac);
    int run = sym >> 4, s = sym & 15;
    if (s != 0) {
      k += run;
      coef[kNaturalOrder[k]] = int16_t(bits_ReceiveExtend(c, s));
      last = k++;
    } else if (run == 15) {
      k += 16;
    } else {
      break;  // end of block
    }
  }
  r.buf = c.buf;
  r.bits = c.bits;
  return last;
}

// ==== inverse DCT ====

constexpr int32_t FIX_0_298631336 = 2446;
constexpr int32_t FIX_0_390180644 = 3196;
constexpr int32_t FIX_0_541196100 = 4433;
constexpr int32_t FIX_0_765366865 = 6270;
constexpr int32_t FIX_0_899976223 = 7373;
constexpr int32_t FIX_1_175875602 = 9633;
constexpr int32_t FIX_1_501321110 = 12299;
constexpr int32_t FIX_1_847759065 = 15137;
constexpr int32_t FIX_1_961570560 = 16069;
constexpr int32_t FIX_2_053119869 = 16819;
constexpr int32_t FIX_2_562915447 = 20995;
constexpr int32_t FIX_3_072711026 = 25172;

// One 8-point pass of the transform on values in[0], in[step], ..., in 64-bit arithmetic;
// out[k] receives the undescaled outputs.
inline void Idct1D(const int64_t* in, int64_t* out) {
  int64_t z2 = in[2], z3 = in[6];
  int64_t z1 = (z2 + z3) * FIX_0_541196100;
  int64_t tmp2 = z1 + z3 * -FIX_1_847759065;
  int64_t tmp3 = z1 + z2 * FIX_0_765366865;
  int64_t tmp0 = (in[0] + in[4]) * 8192;
  int64_t tmp1 = (in[0] - in[4]) * 8192;
  int64_t tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
  int64_t tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;

  tmp0 = in[7];
  tmp1 = in[5];
  tmp2 = in[3];
  tmp3 = in[1];
  z1 = tmp0 + tmp3;
  z2 = tmp1 + tmp2;
  z3 = tmp0 + tmp2;
  int64_t z4 = tmp1 + tmp3;
  int64_t z5 = (z3 + z4) * FIX_1_175875602;
  tmp0 *= FIX_0_298631336;
  tmp1 *= FIX_2_053119869;
  tmp2 *= FIX_3_072711026;
  tmp3 *= FIX_1_501321110;
  z1 *= -FIX_0_899976223;
  z2 *= -FIX_2_562915447;
  z3 = z3 * -FIX_1_961570560 + z5;
  z4 = z4 * -FIX_0_390180644 + z5;
  tmp0 += z1 + z3;
  tmp1 += z2 + z4;
  tmp2 += z2 + z3;
  tmp3 += z1 + z4;

  out[0] = tmp10 + tmp3;
  out[7] = tmp10 - tmp3;
  out[1] = tmp11 + tmp2;
  out[6] = tmp11 - tmp2;
  out[2] = tmp12 + tmp1;
  out[5] = tmp12 - tmp1;
  out[3] = tmp13 + tmp0;
  out[4] = tmp13 - tmp0;
}

// Portable transform: columns first (two fraction bits kept), then rows, into 8 x 8 samples.
void IdctScalar(const int16_t* coef, const uint16_t* quant, uint8_t* dst, size_t stride) {
  int32_t ws[64];
  int64_t in[8], out[8];
  for (int c = 0; c < 8; c++) {
    bool ac_zero = true;
    for (int k = 1; k < 8; k++) ac_zero = ac_zero && coef[k * 8 + c] == 0;
    if (ac_zero) {
      int32_t dcval = int32_t(int64_t(coef[c]) * quant[c] * 4);
      for (int k = 0; k < 8; k++) ws[k * 8 + c] = dcval;
      continue;
    }
    for (int k = 0; k < 8; k++) in[k] = int64_t(coef[k * 8 + c]) * quant[k * 8 + c];
    Idct1D(in, out);
    for (int k = 0; k < 8; k++) ws[k * 8 + c] = int32_t((out[k] + 1024) >> 11);
  }
  for (int r = 0; r < 8; r++) {
    const int32_t* w = ws + r * 8;
    uint8_t* o = dst + size_t(r) * stride;
    if ((w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) == 0) {
      uint8_t v = kRangeLimit[((int64_t(w[0]) + 16) >> 5) & 1023];
      std::memset(o, v, 8);
      continue;
    }
    for (int k = 0; k < 8; k++) in[k] = w[k];
    Idct1D(in, out);
    for (int k = 0; k < 8; k++) o[k] = kRangeLimit[((out[k] + 131072) >> 18) & 1023];
  }
}

// A block whose only nonzero coefficient is the DC value is flat.
inline void IdctFlat(int16_t dc, uint16_t q, uint8_t* dst, size_t stride) {
  uint8_t v;
  if (g_use_simd) {
    int32_t d = int16_t(uint16_t(uint32_t(dc) * q));  // 16-bit dequantisation, as in SIMD
    v = uint8_t(Clamp255(((4 * d + 16) >> 5) + 128));
  } else {
    v = kRangeLimit[((int64_t(dc) * q * 4 + 16) >> 5) & 1023];
  }
  uint64_t fill = 0x0101010101010101ull * v;
  for (int r = 0; r < 8; r++) std::memcpy(dst + size_t(r) * stride, &fill, 8);
}

#if JPEG_SSE2
inline __m128i Pair16(int32_t lo, int32_t hi) {
  return _mm_set1_epi32(int32_t(uint32_t(uint16_t(lo)) | uint32_t(uint16_t(hi)) << 16));
}

inline void Transpose8x16(__m128i* x) {
  __m128i a0 = _mm_unpacklo_epi16(x[0], x[1]), a1 = _mm_unpackhi_epi16(x[0], x[1]);
  __m128i a2 = _mm_unpacklo_epi16(x[2], x[3]), a3 = _mm_unpackhi_epi16(x[2], x[3]);
  __m128i a4 = _mm_unpacklo_epi16(x[4], x[5]), a5 = _mm_unpackhi_epi16(x[4], x[5]);
  __m128i a6 = _mm_unpacklo_epi16(x[6], x[7]), a7 = _mm_unpackhi_epi16(x[6], x[7]);
  __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  x[0] = _mm_unpacklo_epi64(b0, b4);
  x[1] = _mm_unpackhi_epi64(b0, b4);
  x[2] = _mm_unpacklo_epi64(b1, b5);
  x[3] = _mm_unpackhi_epi64(b1, b5);
  x[4] = _mm_unpacklo_epi64(b2, b6);
  x[5] = _mm_unpackhi_epi64(b2, b6);
  x[6] = _mm_unpacklo_epi64(b3, b7);
  x[7] = _mm_unpackhi_epi64(b3, b7);
}

// One pass over eight independent 8-point transforms, lane i of x[k] being input k of
// transform i. The flow graph is multiplied out so that every output is a sum of products of
// 16-bit inputs with 16-bit constants (exactly the same integers), which pmaddwd computes in
// 32 bits without overflow for any input. Results are descaled by SHIFT and saturated to 16 bits.
template <int SHIFT>
inline void IdctPassSse2(__m128i* x) {
  const __m128i k04p = Pair16(8192, 8192), k04m = Pair16(8192, -8192);
  const __m128i k26a = Pair16(FIX_0_541196100 + FIX_0_765366865, FIX_0_541196100);
  const __m128i k26b = Pair16(FIX_0_541196100, FIX_0_541196100 - FIX_1_847759065);
  // Odd part: t0..t3 belong to inputs 7, 5, 3, 1. Coefficients over (in1, in3) and (in5, in7).
  constexpr int32_t c5 = FIX_1_175875602;
  constexpr int32_t z3c = c5 - FIX_1_961570560;  // of in7 and in3 in z3
  constexpr int32_t z4c = c5 - FIX_0_390180644;  // of in5 and in1 in z4
  // t0 = in7*c0298 - c0899*(in7+in1) + z3; z3 = z3c*(in7+in3) + c5*(in5+in1)
  const __m128i t0a = Pair16(-FIX_0_899976223 + c5, z3c);
  const __m128i t0b = Pair16(c5, FIX_0_298631336 - FIX_0_899976223 + z3c);
  // t1 = in5*c2053 - c2562*(in5+in3) + z4; z4 = z4c*(in5+in1) + c5*(in7+in3)
  const __m128i t1a = Pair16(z4c, -FIX_2_562915447 + c5);
  const __m128i t1b = Pair16(FIX_2_053119869 - FIX_2_562915447 + z4c, c5);
  // t2 = in3*c3072 - c2562*(in5+in3) + z3
  const __m128i t2a = Pair16(c5, FIX_3_072711026 - FIX_2_562915447 + z3c);
  const __m128i t2b = Pair16(-FIX_2_562915447 + c5, z3c);
  // t3 = in1*c1501 - c0899*(in7+in1) + z4
  const __m128i t3a = Pair16(FIX_1_501321110 - FIX_0_899976223 + z4c, c5);
  const __m128i t3b = Pair16(z4c, -FIX_0_899976223 + c5);
  const __m128i round = _mm_set1_epi32(1 << (SHIFT - 1));

  __m128i p04l = _mm_unpacklo_epi16(x[0], x[4]), p04h = _mm_unpackhi_epi16(x[0], x[4]);
  __m128i p26l = _mm_unpacklo_epi16(x[2], x[6]), p26h = _mm_unpackhi_epi16(x[2], x[6]);
  __m128i p13l = _mm_unpacklo_epi16(x[1], x[3]), p13h = _mm_unpackhi_epi16(x[1], x[3]);
  __m128i p57l = _mm_unpacklo_epi16(x[5], x[7]), p57h = _mm_unpackhi_epi16(x[5], x[7]);

  __m128i e0l = _mm_add_epi32(_mm_madd_epi16(p04l, k04p), round);
  __m128i e0h = _mm_add_epi32(_mm_madd_epi16(p04h, k04p), round);
  __m128i e1l = _mm_add_epi32(_mm_madd_epi16(p04l, k04m), round);
  __m128i e1h = _mm_add_epi32(_mm_madd_epi16(p04h, k04m), round);
  __m128i e3l = _mm_madd_epi16(p26l, k26a), e3h = _mm_madd_epi16(p26h, k26a);
  __m128i e2l = _mm_madd_epi16(p26l, k26b), e2h = _mm_madd_epi16(p26h, k26b);
  __m128i t10l = _mm_add_epi32(e0l, e3l), t10h = _mm_add_epi32(e0h, e3h);
  __m128i t13l = _mm_sub_epi32(e0l, e3l), t13h = _mm_sub_epi32(e0h, e3h);
  __m128i t11l = _mm_add_epi32(e1l, e2l), t11h = _mm_add_epi32(e1h, e2h);
  __m128i t12l = _mm_sub_epi32(e1l, e2l), t12h = _mm_sub_epi32(e1h, e2h);

  __m128i o0l = _mm_add_epi32(_mm_madd_epi16(p13l, t0a), _mm_madd_epi16(p57l, t0b));
  __m128i o0h = _mm_add_epi32(_mm_madd_epi16(p13h, t0a), _mm_madd_epi16(p57h, t0b));
  __m128i o1l = _mm_add_epi32(_mm_madd_epi16(p13l, t1a), _mm_madd_epi16(p57l, t1b));
  __m128i o1h = _mm_add_epi32(_mm_madd_epi16(p13h, t1a), _mm_madd_epi16(p57h, t1b));
  __m128i o2l = _mm_add_epi32(_mm_madd_epi16(p13l, t2a), _mm_madd_epi16(p57l, t2b));
  __m128i o2h = _mm_add_epi32(_mm_madd_epi16(p13h, t2a), _mm_madd_epi16(p57h, t2b));
  __m128i o3l = _mm_add_epi32(_mm_madd_epi16(p13l, t3a), _mm_madd_epi16(p57l, t3b));
  __m128i o3h = _mm_add_epi32(_mm_madd_epi16(p13h, t3a), _mm_madd_epi16(p57h, t3b));

  auto out = [](__m128i l, __m128i h) {
    return _mm_packs_epi32(_mm_srai_epi32(l, SHIFT), _mm_srai_epi32(h, SHIFT));
  };
  x[0] = out(_mm_add_epi32(t10l, o3l), _mm_add_epi32(t10h, o3h));
  x[7] = out(_mm_sub_epi32(t10l, o3l), _mm_sub_epi32(t10h, o3h));
  x[1] = out(_mm_add_epi32(t11l, o2l), _mm_add_epi32(t11h, o2h));
  x[6] = out(_mm_sub_epi32(t11l, o2l), _mm_sub_epi32(t11h, o2h));
  x[2] = out(_mm_add_epi32(t12l, o1l), _mm_add_epi32(t12h, o1h));
  x[5] = out(_mm_sub_epi32(t12l, o1l), _mm_sub_epi32(t12h, o1h));
  x[3] = out(_mm_add_epi32(t13l, o0l), _mm_add_epi32(t13h, o0h));
  x[4] = out(_mm_sub_epi32(t13l, o0l), _mm_sub_epi32(t13h, o0h));
}

void IdctSse2(const int16_t* coef, const uint16_t* quant, uint8_t* dst, size_t stride) {
  __m128i x[8];
  for (int k = 0; k < 8; k++) {
    x[k] = _mm_mullo_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(coef + k * 8)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(quant + k * 8)));
  }
  IdctPassSse2<11>(x);  // columns
  Transpose8x16(x);
  IdctPassSse2<18>(x);  // rows (as lanes)
  Transpose8x16(x);
  const __m128i bias = _mm_set1_epi8(int8_t(0x80));
  for (int r = 0; r < 8; r += 2) {
    __m128i b = _mm_xor_si128(_mm_packs_epi16(x[r], x[r + 1]), bias);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + size_t(r) * stride), b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + size_t(r + 1) * stride),
                     _mm_unpackhi_epi64(b, b));
  }
}
#endif

// Transforms a decoded block into dst and clears the coefficients again.
inline void TransformBlock(int16_t* coef, int last, const uint16_t* quant, uint8_t* dst,
                           size_t stride) {
  if (last == 0) {
    IdctFlat(coef[0], quant[0], dst, stride);
    coef[0] = 0;
    return;
  }
#if JPEG_SSE2
  if (g_use_simd) {
    IdctSse2(coef, quant, dst, stride);
    const __m128i z = _mm_setzero_si128();
    for (int k = 0; k < 8; k++) _mm_store_si128(reinterpret_cast<__m128i*>(coef + k * 8), z);
    return;
  }
#endif
  IdctScalar(coef, quant, dst, stride);
  std::memset(coef, 0, 64 * sizeof(int16_t));
}

// ==== colour conversion ====

// Offsets of red, green and blue for n chroma sample pairs.
void ColorTerms(const uint8_t* cb, const uint8_t* cr, int n, int16_t* tr, int16_t* tg,
                int16_t* tb) {
  int i = 0;
#if JPEG_SSE2
  if (g_use_simd) {
    // Each offset is a sum of two 16-bit products, so pmaddwd gives the exact 32-bit value:
    // 91881 = 26347 + 2 * 32767, 116130 = 2 + 4 * 29032, 46802 = 2 * 23401.
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
    const __m128i kr = Pair16(26347, 32767), kb = Pair16(2, 29032);
    const __m128i kg = Pair16(-kFixCbG, -kFixCrG / 2), half = _mm_set1_epi32(kOneHalf);
    auto term = [&](__m128i a, __m128i b, __m128i k) {
      __m128i l = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), k);
      __m128i h = _mm_madd_epi16(_mm_unpackhi_epi16(a, b), k);
      l = _mm_srai_epi32(_mm_add_epi32(l, half), 16);
      h = _mm_srai_epi32(_mm_add_epi32(h, half), 16);
      return _mm_packs_epi32(l, h);
    };
    for (; i < n; i += 8) {
      __m128i xb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + i));
      __m128i xr = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + i));
      xb = _mm_sub_epi16(_mm_unpacklo_epi8(xb, zero), c128);
      xr = _mm_sub_epi16(_mm_unpacklo_epi8(xr, zero), c128);
      __m128i xr2 = _mm_add_epi16(xr, xr);
      __m128i xb4 = _mm_slli_epi16(xb, 2);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(tr + i), term(xr, xr2, kr));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(tb + i), term(xb, xb4, kb));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(tg + i), term(xb, xr2, kg));
    }
    return;
  }
#endif
  for (; i < n; i++) {
    tr[i] = kColor.cr_r[cr[i]];
    tb[i] = kColor.cb_b[cb[i]];
    tg[i] = int16_t((kColor.cb_g[cb[i]] + kColor.cr_g[cr[i]]) >> 16);
  }
}

#if JPEG_SSE2
// Stores 16 pixels from Y (8-bit) and the offsets (16-bit), clamping like the range limit.
inline void Store16(__m128i y, __m128i rl, __m128i rh, __m128i gl, __m128i gh, __m128i bl,
                    __m128i bh, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i yl = _mm_unpacklo_epi8(y, zero), yh = _mm_unpackhi_epi8(y, zero);
  __m128i r = _mm_packus_epi16(_mm_add_epi16(yl, rl), _mm_add_epi16(yh, rh));
  __m128i g = _mm_packus_epi16(_mm_add_epi16(yl, gl), _mm_add_epi16(yh, gh));
  __m128i b = _mm_packus_epi16(_mm_add_epi16(yl, bl), _mm_add_epi16(yh, bh));
  __m128i bgl = _mm_unpacklo_epi8(b, g), bgh = _mm_unpackhi_epi8(b, g);
  __m128i r0l = _mm_unpacklo_epi8(r, zero), r0h = _mm_unpackhi_epi8(r, zero);
  __m128i* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(o + 0, _mm_unpacklo_epi16(bgl, r0l));
  _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgl, r0l));
  _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgh, r0h));
  _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgh, r0h));
}

// SHIFT 0: one offset per pixel; SHIFT 1: one offset per two pixels.
template <int SHIFT>
inline void ColorPixels16(const uint8_t* yrow, const int16_t* tr, const int16_t* tg,
                          const int16_t* tb, int x, uint32_t* out) {
  __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(yrow + x));
  auto ld = [](const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  if (SHIFT == 0) {
    Store16(y, ld(tr + x), ld(tr + x + 8), ld(tg + x), ld(tg + x + 8), ld(tb + x), ld(tb + x + 8),
            out);
  } else {
    __m128i r = ld(tr + x / 2), g = ld(tg + x / 2), b = ld(tb + x / 2);
    Store16(y, _mm_unpacklo_epi16(r, r), _mm_unpackhi_epi16(r, r), _mm_unpacklo_epi16(g, g),
            _mm_unpackhi_epi16(g, g), _mm_unpacklo_epi16(b, b), _mm_unpackhi_epi16(b, b), out);
  }
}
#endif

template <int SHIFT>
void ColorRow(const uint8_t* yrow, const int16_t* tr, const int16_t* tg, const int16_t* tb,
              int width, uint32_t* out) {
  int x = 0;
#if JPEG_SSE2
  if (g_use_simd) {
    for (; x + 16 <= width; x += 16) ColorPixels16<SHIFT>(yrow, tr, tg, tb, x, out + x);
    if (x < width) {
      alignas(16) uint32_t tail[16];
      ColorPixels16<SHIFT>(yrow, tr, tg, tb, x, tail);
      std::memcpy(out + x, tail, size_t(width - x) * sizeof(uint32_t));
    }
    return;
  }
#endif
  for (; x < width; x++) {
    int y = yrow[x], i = x >> SHIFT;
    out[x] = uint32_t(Clamp255(y + tr[i])) << 16 | uint32_t(Clamp255(y + tg[i])) << 8 |
             uint32_t(Clamp255(y + tb[i]));
  }
}

void GreyRow(const uint8_t* yrow, int width, uint32_t* out) {
  int x = 0;
#if JPEG_SSE2
  if (g_use_simd) {
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
      __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(yrow + x));
      __m128i yyl = _mm_unpacklo_epi8(y, y), yyh = _mm_unpackhi_epi8(y, y);
      __m128i y0l = _mm_unpacklo_epi8(y, zero), y0h = _mm_unpackhi_epi8(y, zero);
      __m128i* o = reinterpret_cast<__m128i*>(out + x);
      _mm_storeu_si128(o + 0, _mm_unpacklo_epi16(yyl, y0l));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(yyl, y0l));
      _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(yyh, y0h));
      _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(yyh, y0h));
    }
  }
#endif
  for (; x < width; x++) out[x] = uint32_t(yrow[x]) * 0x010101u;
}

// The sample row of component c used by output row y.
const uint8_t* SampleRow(const JPEG_DECODER& d, const JPEG_COMPONENT& c, int y, int64_t* abs_row) {
  int64_t row = int64_t(y) * c.v / d.vmax;
  if (abs_row) *abs_row = row;
  return c.samples.data() + size_t(row % int64_t(c.rows)) * c.stride;
}

// Repeats the samples of a row of component c to the full width.
const uint8_t* WidenRow(const JPEG_DECODER& d, const JPEG_COMPONENT& c, const uint8_t* row,
                        uint8_t* tmp) {
  if (c.h == d.hmax) return row;
  const int32_t* map = c.map_x.data();
  for (int x = 0; x < d.width; x++) tmp[x] = row[map[x]];
  return tmp;
}

void ConvertRow(JPEG_DECODER& d, int y, uint32_t* out) {
  const JPEG_COMPONENT& cy = d.comp[0];
  const uint8_t* yrow = WidenRow(d, cy, SampleRow(d, cy, y, nullptr), d.tmp_y.data());
  if (d.component_count == 1) {
    GreyRow(yrow, d.width, out);
    return;
  }
  const JPEG_COMPONENT& cb = d.comp[1];
  const JPEG_COMPONENT& cr = d.comp[2];
  int64_t cb_abs, cr_abs;
  const uint8_t* cbrow = SampleRow(d, cb, y, &cb_abs);
  const uint8_t* crrow = SampleRow(d, cr, y, &cr_abs);
  bool half = cb.h * 2 == d.hmax && cr.h * 2 == d.hmax;
  if (cb_abs != d.cached_cb_row || cr_abs != d.cached_cr_row) {
    d.cached_cb_row = cb_abs;
    d.cached_cr_row = cr_abs;
    if (half) {
      ColorTerms(cbrow, crrow, (d.width + 1) / 2, d.term_r.data(), d.term_g.data(),
                 d.term_b.data());
    } else {
      ColorTerms(WidenRow(d, cb, cbrow, d.tmp_cb.data()), WidenRow(d, cr, crrow, d.tmp_cr.data()),
                 d.width, d.term_r.data(), d.term_g.data(), d.term_b.data());
    }
  }
  if (half) {
    ColorRow<1>(yrow, d.term_r.data(), d.term_g.data(), d.term_b.data(), d.width, out);
  } else {
    ColorRow<0>(yrow, d.term_r.data(), d.term_g.data(), d.term_b.data(), d.width, out);
  }
}

// Converts rows y0 ... y1 - 1 into the output, or band by band for the receiver of rows; false
// when the receiver stops the decode.
bool ConvertRows(JPEG_DECODER& d, int y0, int y1) {
  if (y1 > d.height) y1 = d.height;
  if (!d.rows) {
    for (int y = y0; y < y1; y++) ConvertRow(d, y, d.out + size_t(y) * size_t(d.width));
    return true;
  }
  for (int first = y0; first < y1; first += d.band_rows) {
    const int end = std::min(y1, first + d.band_rows);
    for (int y = first; y < end; y++)
      ConvertRow(d, y, d.band.data() + size_t(y - first) * size_t(d.width));
    if (!d.rows(d.rows_context, first, end - first, d.band.data())) return false;
  }
  return true;
}

// ==== marker segments ====

// Reads a marker at pos (0xFF, any fill bytes, the code). False when there is none.
bool ReadMarker(JPEG_DECODER& d, int* marker) {
  const size_t size = d.data.size();
  if (d.pos >= size || d.data[d.pos] != 0xFF) return false;
  while (d.pos < size && d.data[d.pos] == 0xFF) d.pos++;
  if (d.pos >= size || d.data[d.pos] == 0x00) return false;
  *marker = d.data[d.pos++];
  return true;
}

// Reads a segment's length and returns its body; false when the length runs past the end.
bool ReadSegment(JPEG_DECODER& d, std::span<const uint8_t>* body) {
  if (d.data.size() - d.pos < 2) return false;
  size_t length = Be16(&d.data[d.pos]);
  if (length < 2 || length > d.data.size() - d.pos) return false;
  *body = d.data.subspan(d.pos + 2, length - 2);
  d.pos += length;
  return true;
}

// The position of the next marker's 0xFF at or after pos, skipping entropy-coded bytes; the
// data's size when there is none.
size_t FindMarker(std::span<const uint8_t> data, size_t pos) {
  while (pos + 1 < data.size()) {
    if (data[pos] == 0xFF && data[pos + 1] != 0x00 && data[pos + 1] != 0xFF) return pos;
    pos += data[pos] == 0xFF && data[pos + 1] == 0x00 ? 2 : 1;
  }
  return data.size();
}

bool ParseApp0(JPEG_DECODER& d, std::span<const uint8_t> b) {
  // identifier, version, density units, two densities (read, not used)
  if (b.size() < 14 || std::memcmp(b.data(), "JFIF\0", 5) != 0 || b[5] != 1) return false;
  d.jfif_seen = true;
  return true;
}

bool ParseDqt(JPEG_DECODER& d, std::span<const uint8_t> b) {
  size_t p = 0;
  while (p < b.size()) {
    int pq = b[p] >> 4, tq = b[p] & 15;
    p++;
    if (pq > 1 || tq >= JPEG_MAX_TABLES) return false;
    size_t need = pq ? 128 : 64;
    if (b.size() - p < need) return false;
    for (int i = 0; i < 64; i++) {
      d.quant[tq][kNaturalOrder[i]] = uint16_t(pq ? Be16(&b[p + 2 * size_t(i)]) : b[p + size_t(i)]);
    }
    d.quant_defined[tq] = true;
    p += need;
  }
  return true;
}

// Builds the decoding tables of one Huffman table from its code counts and symbols. False when
// the counts describe more codes than fit their lengths.
bool BuildHuffman(JPEG_HUFFMAN& t, const uint8_t* counts, const uint8_t* syms, int n, bool ac) {
  std::memset(&t, 0, sizeof(t));
  std::memcpy(t.symbols, syms, size_t(n));
  int32_t code = 0;
  int k = 0;
  for (int l = 1; l <= 16; l++) {
    int cnt = counts[l - 1];
    t.valoffset[l] = k - code;
    for (int i = 0; i < cnt; i++, k++, code++) {
      if (l <= JPEG_FAST_BITS) {
        int shift = JPEG_FAST_BITS - l;
        // the code must fit in l bits; checked below before the next length
        if (code >= (1 << l)) return false;
        for (int j = 0; j < (1 << shift); j++) {
          t.look[(code << shift) | j] = uint16_t(l << 8 | syms[k]);
        }
      }
    }
    t.maxcode[l] = cnt ? code - 1 : -1;
    // no code may be all ones: after the codes of length l, code must still fit in l bits
    if (code >= (1 << l)) return false;
    code <<= 1;
  }
  t.maxcode[17] = 0x7FFFFFFF;
  t.dc_usable = true;
  for (int i = 0; i < n; i++) t.dc_usable = t.dc_usable && syms[i] <= 15;
  // whole coefficients for the fast path
  for (int i = 0; i < JPEG_FAST_SIZE; i++) {
    if (t.look[i] == 0) continue;
    int len = t.look[i] >> 8, sym = t.look[i] & 0xFF;
    int run = ac ? sym >> 4 : 0, s = ac ? sym & 15 : sym;
    if ((ac && s == 0) || s > 15 || len + s > JPEG_FAST_BITS) continue;
    int32_t v = 0;
    if (s) {
      v = (i >> (JPEG_FAST_BITS - len - s)) & ((1 << s) - 1);
      if (v < (1 << (s - 1))) v -= (1 << s) - 1;
    }
    t.fast[i] = int32_t(uint32_t(v) << 16) | run << 8 | (len + s);
  }
  t.defined = true;
  return true;
}

bool ParseDht(JPEG_DECODER& d, std::span<const uint8_t> b) {
  size_t p = 0;
  while (p < b.size()) {
    if (b.size() - p < 17) return false;
    int tc = b[p] >> 4, th = b[p] & 15;
    if (tc > 1 || th >= JPEG_MAX_TABLES) return false;
    const uint8_t* counts = &b[p + 1];
    int n = 0;
    for (int i = 0; i < 16; i++) n += counts[i];
    p += 17;
    if (n > JPEG_MAX_SYMBOLS || b.size() - p < size_t(n)) return false;
    if (!BuildHuffman(tc ? d.ac[th] : d.dc[th], counts, &b[p], n, tc == 1)) return false;
    p += size_t(n);
  }
  return true;
}

bool ParseFrame(JPEG_DECODER& d, std::span<const uint8_t> b) {
  if (b.size() < 6) return false;
  int n = b[5];
  if (b[0] != 8 || n < 1 || n > JPEG_MAX_COMPONENTS || b.size() != 6 + 3 * size_t(n)) return false;
  d.height = int(Be16(&b[1]));
  d.width = int(Be16(&b[3]));
  if (d.width == 0 || d.height == 0) return false;
  d.component_count = n;
  d.hmax = d.vmax = 1;
  for (int i = 0; i < n; i++) {
    JPEG_COMPONENT& c = d.comp[i];
    c.id = b[6 + 3 * i];
    c.h = b[7 + 3 * i] >> 4;
    c.v = b[7 + 3 * i] & 15;
    c.tq = b[8 + 3 * i];
    if (c.h < 1 || c.h > JPEG_MAX_SAMPLING || c.v < 1 || c.v > JPEG_MAX_SAMPLING) return false;
    if (c.tq >= JPEG_MAX_TABLES) return false;
    for (int j = 0; j < i; j++) {
      if (d.comp[j].id == c.id) return false;  // scans could not tell them apart
    }
  }
  // A single component's scan is always one block per MCU: its factors do not matter.
  if (n == 1) d.comp[0].h = d.comp[0].v = 1;
  for (int i = 0; i < n; i++) {
    if (d.comp[i].h > d.hmax) d.hmax = d.comp[i].h;
    if (d.comp[i].v > d.vmax) d.vmax = d.comp[i].v;
  }
  d.mcu_cols = (d.width - 1) / (8 * d.hmax) + 1;
  d.mcu_rows = (d.height - 1) / (8 * d.vmax) + 1;
  for (int i = 0; i < n; i++) {
    JPEG_COMPONENT& c = d.comp[i];
    int w = (d.width * c.h + d.hmax - 1) / d.hmax;
    int h = (d.height * c.v + d.vmax - 1) / d.vmax;
    c.width_blocks = (w + 7) / 8;
    c.height_blocks = (h + 7) / 8;
  }
  d.frame_seen = true;
  return true;
}

bool ParseDri(JPEG_DECODER& d, std::span<const uint8_t> b) {
  if (b.size() != 2) return false;
  d.restart_interval = int(Be16(b.data()));
  return true;
}

bool ParseScan(const JPEG_DECODER& d, std::span<const uint8_t> b, JPEG_SCAN* scan) {
  if (!d.frame_seen || b.empty()) return false;
  int n = b[0];
  if (n < 1 || n > d.component_count || b.size() != 4 + 2 * size_t(n)) return false;
  scan->count = n;
  for (int i = 0; i < n; i++) {
    int id = b[1 + 2 * i], td = b[2 + 2 * i] >> 4, ta = b[2 + 2 * i] & 15;
    int ci = -1;
    for (int j = 0; j < d.component_count; j++) {
      if (d.comp[j].id == id) ci = j;
    }
    if (ci < 0 || d.comp[ci].coded) return false;
    for (int j = 0; j < i; j++) {
      if (scan->comp[j] == ci) return false;
    }
    if (td >= JPEG_MAX_TABLES || ta >= JPEG_MAX_TABLES) return false;
    if (!d.dc[td].defined || !d.dc[td].dc_usable || !d.ac[ta].defined) return false;
    if (!d.quant_defined[d.comp[ci].tq]) return false;
    scan->comp[i] = ci;
    scan->td[i] = td;
    scan->ta[i] = ta;
  }
  // Spectral selection and successive approximation (the last three bytes) are fixed in a
  // sequential scan; like libjpeg, the decoder does not look at them.
  return true;
}

// ==== decoding ====

bool AllocateBuffers(JPEG_DECODER& d) {
  try {
    for (int i = 0; i < d.component_count; i++) {
      JPEG_COMPONENT& c = d.comp[i];
      c.stride = size_t(d.mcu_cols) * size_t(c.h) * 8;
      c.rows = size_t(c.v) * 8 * (d.planes ? size_t(d.mcu_rows) : 1);
      c.samples.assign(c.stride * c.rows + JPEG_ROW_SLACK, 0);
      if (c.h != d.hmax) {
        c.map_x.resize(size_t(d.width));
        for (int x = 0; x < d.width; x++) c.map_x[size_t(x)] = x * c.h / d.hmax;
      }
    }
    size_t w = size_t(d.width) + JPEG_ROW_SLACK;
    d.term_r.assign(w, 0);
    d.term_g.assign(w, 0);
    d.term_b.assign(w, 0);
    d.tmp_y.assign(w, 0);
    d.tmp_cb.assign(w, 0);
    d.tmp_cr.assign(w, 0);
    if (d.rows) {
      d.band_rows = d.vmax * 8;
      d.band.assign(size_t(d.band_rows) * size_t(d.width), 0);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  d.cached_cb_row = d.cached_cr_row = -1;
  return true;
}

struct JPEG_SLOT {  // one block of an MCU
  int comp;         // index into the scan's components
  const JPEG_HUFFMAN* dc;
  const JPEG_HUFFMAN* ac;
  const uint16_t* quant;
  size_t offset;  // from the MCU's corner in the component's buffer
};

// At a restart: the interval's data must be complete and the expected RSTn must follow.
bool Restart(JPEG_BITS& r, int* next_rst, std::span<const uint8_t> data) {
  if (r.bad || r.bits < r.pad) return false;
  size_t p = FindMarker(data, r.pos);
  if (p + 1 >= data.size() || data[p + 1] != M_RST0 + *next_rst) return false;
  r.pos = p + 2;
  r.buf = 0;
  r.bits = r.pad = 0;
  r.stopped = r.ended = false;
  *next_rst = (*next_rst + 1) & 7;
  return true;
}

bool DecodeScan(JPEG_DECODER& d, const JPEG_SCAN& scan) {
  JPEG_SLOT slots[JPEG_MAX_BLOCKS_IN_MCU];
  int slot_count = 0;
  size_t step[JPEG_MAX_COMPONENTS];      // buffer bytes from one MCU to the next
  size_t row_step[JPEG_MAX_COMPONENTS];  // buffer rows of one MCU row
  int mcus_across, mcus_down;
  for (int i = 0; i < scan.count; i++) {
    const JPEG_COMPONENT& c = d.comp[scan.comp[i]];
    int bw = scan.count == 1 ? 1 : c.h, bh = scan.count == 1 ? 1 : c.v;
    step[i] = size_t(bw) * 8;
    row_step[i] = size_t(bh) * 8;
    for (int v = 0; v < bh; v++) {
      for (int h = 0; h < bw; h++) {
        JPEG_SLOT& s = slots[slot_count++];
        s.comp = i;
        s.dc = &d.dc[scan.td[i]];
        s.ac = &d.ac[scan.ta[i]];
        s.quant = d.quant[c.tq];
        s.offset = size_t(v) * 8 * c.stride + size_t(h) * 8;
      }
    }
  }
  if (scan.count == 1) {
    mcus_across = d.comp[scan.comp[0]].width_blocks;
    mcus_down = d.comp[scan.comp[0]].height_blocks;
  } else {
    mcus_across = d.mcu_cols;
    mcus_down = d.mcu_rows;
  }

  JPEG_BITS r{};
  r.data = d.data.data();
  r.size = d.data.size();
  r.pos = d.pos;
  int32_t pred[JPEG_MAX_COMPONENTS] = {};
  int restarts_left = d.restart_interval, next_rst = 0;
  alignas(16) int16_t coef[64] = {};
  uint8_t* base[JPEG_MAX_COMPONENTS];
  size_t stride[JPEG_MAX_COMPONENTS];

  for (int my = 0; my < mcus_down; my++) {
    for (int i = 0; i < scan.count; i++) {
      JPEG_COMPONENT& c = d.comp[scan.comp[i]];
      stride[i] = c.stride;
      base[i] = c.samples.data() + ((size_t(my) * row_step[i]) % c.rows) * c.stride;
    }
    for (int mx = 0; mx < mcus_across; mx++) {
      if (d.restart_interval) {
        if (restarts_left == 0) {
          if (!Restart(r, &next_rst, d.data)) return false;
          for (int& p : pred) p = 0;
          restarts_left = d.restart_interval;
        }
        restarts_left--;
      }
      for (int si = 0; si < slot_count; si++) {
        const JPEG_SLOT& s = slots[si];
        int last = DecodeBlock(r, *s.dc, *s.ac, pred[s.comp], coef);
        uint8_t* dst = base[s.comp] + size_t(mx) * step[s.comp] + s.offset;
        TransformBlock(coef, last, s.quant, dst, stride[s.comp]);
      }
    }
    if (r.bad || r.ended) return false;
    if (!d.planes && !ConvertRows(d, my * d.vmax * 8, (my + 1) * d.vmax * 8)) return false;
  }
  if (r.bad || r.bits < r.pad) return false;
  for (int i = 0; i < scan.count; i++) d.comp[scan.comp[i]].coded = true;
  d.pos = FindMarker(d.data, r.pos);
  return true;
}

bool IsUnsupportedFrame(int m) {
  return (m >= 0xC1 && m <= 0xCF) && m != M_DHT && m != M_JPG && m != M_DAC;
}

// Runs through the markers. With size_only it stops with success at the first valid frame
// header; otherwise it decodes every scan and succeeds at EOI.
bool RunMarkers(JPEG_DECODER& d, bool size_only, int want_width, int want_height,
                std::span<uint32_t> output) {
  if (d.data.size() < 2 || d.data[0] != 0xFF || d.data[1] != M_SOI) return false;
  d.pos = 2;
  for (;;) {
    int m;
    if (!ReadMarker(d, &m)) return false;
    if (m == M_SOI) return false;
    if (m == M_TEM || (m >= M_RST0 && m <= M_RST7)) continue;  // no parameters
    if (m == M_EOI) {
      if (size_only || !d.frame_seen) return false;
      for (int i = 0; i < d.component_count; i++) {
        if (!d.comp[i].coded) return false;
      }
      return !d.planes || ConvertRows(d, 0, d.height);
    }
    if (IsUnsupportedFrame(m)) return false;
    std::span<const uint8_t> body;
    if (!ReadSegment(d, &body)) return false;
    switch (m) {
      case M_APP0:
        if (!ParseApp0(d, body)) return false;
        break;
      case M_DQT:
        if (!ParseDqt(d, body)) return false;
        break;
      case M_DHT:
        if (!ParseDht(d, body)) return false;
        break;
      case M_DRI:
        if (!ParseDri(d, body)) return false;
        break;
      case M_SOF0:
        if (!d.jfif_seen || d.frame_seen || !ParseFrame(d, body)) return false;
        if (size_only) return true;
        if (d.width != want_width || d.height != want_height) return false;
        if (d.component_count != 1 && d.component_count != 3) return false;
        if (!d.rows && output.size() / size_t(d.width) < size_t(d.height)) return false;
        d.out = output.data();
        break;
      case M_SOS: {
        JPEG_SCAN scan;
        if (size_only || !ParseScan(d, body, &scan)) return false;
        if (!d.scan_seen) {
          d.scan_seen = true;
          d.planes = scan.count != d.component_count;
          if (!AllocateBuffers(d)) return false;
        }
        if (!DecodeScan(d, scan)) return false;
        break;
      }
      default: break;  // other segments are skipped by their length
    }
  }
}

}  // namespace

bool jpeg_GetSize(std::span<const uint8_t> data, int* width, int* height) {
  auto d = std::make_unique<JPEG_DECODER>();
  d->data = data;
  if (!RunMarkers(*d, true, 0, 0, {})) return false;
  *width = d->width;
  *height = d->height;
  return true;
}

bool jpeg_Decode(std::span<const uint8_t> data, int width, int height, std::span<uint32_t> output) {
  if (width <= 0 || height <= 0) return false;
  auto d = std::make_unique<JPEG_DECODER>();
  d->data = data;
  return RunMarkers(*d, false, width, height, output);
}

bool jpeg_DecodeRows(std::span<const uint8_t> data, int width, int height, JPEG_ROWS rows,
                     void* context) {
  if (width <= 0 || height <= 0 || !rows) return false;
  auto d = std::make_unique<JPEG_DECODER>();
  d->data = data;
  d->rows = rows;
  d->rows_context = context;
  return RunMarkers(*d, false, width, height, {});
}

void jpeg_UseSimd(bool enabled) { g_use_simd = enabled && JPEG_SSE2 != 0; }
