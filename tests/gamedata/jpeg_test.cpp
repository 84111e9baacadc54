// jpeg_test.cpp -- the baseline JFIF decoder against libjpeg-turbo (accurate integer IDCT, no
// fancy upsampling) on images the test encodes with libjpeg-turbo, and its refusals.
#include "gamedata/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// ==== libjpeg-turbo as encoder and reference ====

struct ERROR_TRAP {
  // This must stay the first member: libjpeg only stores a pointer to mgr, and TrapError casts
  // that pointer back to the whole ERROR_TRAP, which works because both start at the same address.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg does not allow error_exit to return, so this jumps back to the setjmp in Encode or
// ReferenceDecode. The value 1 makes that setjmp look true and selects its failure branch.
void TrapError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ERROR_TRAP*>(cinfo->err)->jump, 1);
}
// Drops libjpeg's warning texts. Warnings do not go through error_exit, so decoding carries on
// after them.
void IgnoreMessage(j_common_ptr) {}

struct ENCODING {
  int components = 3;
  // With the default factors one interleaved MCU covers 16 x 16 pixels and holds 4 + 1 + 1 = 6
  // blocks.
  int samp[3][2] = {{2, 2}, {1, 1}, {1, 1}};  // h, v per component
  int quality = 75;
  int restart_interval = 0;  // MCUs
  // When this is above 0, libjpeg derives the interval from it and the width in MCUs, and
  // restart_interval is overridden.
  int restart_rows = 0;      // MCU rows
  int scans = 1;             // 1; 2 (Y, then Cb+Cr); 3 (one per component)
  bool progressive = false;
  bool arithmetic = false;
  bool jfif = true;
  bool optimize = false;
  bool comment = false;  // a COM and an APP1 segment before the frame
};

std::string Describe(const ENCODING& e) {
  char text[160];
  // The text labels failure messages only. It leaves out the progressive, arithmetic, jfif,
  // optimize and comment flags, so cases that differ only in those read the same.
  std::snprintf(text, sizeof(text), "comps %d Y %dx%d Cb %dx%d Cr %dx%d q%d ri %d rows %d scans %d",
                e.components, e.samp[0][0], e.samp[0][1], e.samp[1][0], e.samp[1][1], e.samp[2][0],
                e.samp[2][1], e.quality, e.restart_interval, e.restart_rows, e.scans);
  return text;
}

// A deterministic picture: gradients, hard edges, saturated colours and noise.
std::vector<uint8_t> MakePicture(int w, int h, int channels, uint32_t seed) {
  std::vector<uint8_t> pic(size_t(w) * size_t(h) * size_t(channels));
  // The multiplier spreads neighbouring seeds far apart, since callers often count seeds up by
  // one. Unsigned arithmetic wraps by definition, so the same seed gives the same picture on every
  // platform.
  uint32_t s = seed * 2654435761u + 1;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      s = s * 1664525u + 1013904223u;
      // The top five bits give 0 to 31, so the noise runs from -16 to 15. It is drawn once per
      // pixel and shared by its channels.
      int noise = int(s >> 27) - 16;
      for (int c = 0; c < channels; c++) {
        int v;
        // The picture is tiled in 13 x 11 pixel cells. Adding c shifts the pattern per channel: at
        // x = 13, y = 0 the three channels use cases 1, 2 and 3, which is where the strong colours
        // come from.
        switch ((x / 13 + y / 11 + c) % 4) {
          // A picture one pixel wide would divide by zero without the fallback to 1.
          case 0: v = (x * 255) / (w > 1 ? w - 1 : 1); break;
          case 1: v = ((x + y) & 16) ? 255 : 0; break;
          case 2: v = (y * 7 + c * 90) & 255; break;
          default: v = (x ^ y) * (c + 3) & 255; break;
        }
        v += noise;
        // The noise can push a value below 0 or above 255, and a plain cast would wrap it round,
        // so it is clamped first.
        pic[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels) + size_t(c)] =
            uint8_t(v < 0     ? 0
                    : v > 255 ? 255
                              : v);
      }
    }
  }
  return pic;
}

// Returns the finished file, or an empty vector after recording a test failure. pic must hold w *
// h * e.components bytes without row padding.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& pic, int w, int h, const ENCODING& e) {
  jpeg_compress_struct cinfo;
  ERROR_TRAP trap;
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = TrapError;
  trap.mgr.output_message = IgnoreMessage;
  // A null pointer and a zero size tell jpeg_mem_dest to allocate and grow the buffer itself; the
  // caller then has to free it.
  unsigned char* mem = nullptr;
  unsigned long mem_size = 0;
  // This has to be armed before the first libjpeg call, because TrapError jumps here and a jump to
  // a setjmp that has not run is undefined.
  if (setjmp(trap.jump)) {
    // mem may already be released by libjpeg's growing buffer: the failure leaks instead.
    jpeg_destroy_compress(&cinfo);
    ADD_FAILURE() << "libjpeg-turbo could not encode " << Describe(e);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &mem, &mem_size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = e.components;
  cinfo.in_color_space = e.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Needs in_color_space to be set already, and fills in the sampling factors and most other
  // parameters. The overrides below must therefore come after it or they would be lost.
  jpeg_set_defaults(&cinfo);
  // TRUE limits the table entries to 255, so even quality 1 keeps the 8-bit tables that baseline
  // files need.
  jpeg_set_quality(&cinfo, e.quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  for (int c = 0; c < e.components; c++) {
    cinfo.comp_info[c].h_samp_factor = e.samp[c][0];
    cinfo.comp_info[c].v_samp_factor = e.samp[c][1];
  }
  cinfo.restart_interval = unsigned(e.restart_interval);
  cinfo.restart_in_rows = e.restart_rows;
  cinfo.write_JFIF_header = e.jfif ? TRUE : FALSE;
  cinfo.optimize_coding = e.optimize ? TRUE : FALSE;
  cinfo.arith_code = e.arithmetic ? TRUE : FALSE;
  // Declared outside the branch because cinfo.scan_info keeps a pointer to it, and libjpeg still
  // reads the script while compressing.
  jpeg_scan_info scans[3];
  if (e.scans > 1) {
    // Zeroing sets Ss, Ah and Al to 0 and every component index to 0, so the first scan of the
    // two-scan script already names Y.
    std::memset(scans, 0, sizeof(scans));
    if (e.scans == 2) {
      scans[0].comps_in_scan = 1;
      scans[1].comps_in_scan = 2;
      scans[1].component_index[0] = 1;
      scans[1].component_index[1] = 2;
    } else {
      for (int i = 0; i < 3; i++) {
        scans[i].comps_in_scan = 1;
        scans[i].component_index[0] = i;
      }
    }
    // Together with Ss = 0 this makes each scan carry all 64 coefficients of its components. A
    // narrower range would make libjpeg write a progressive file.
    for (int i = 0; i < e.scans; i++) scans[i].Se = 63;
    cinfo.scan_info = scans;
    cinfo.num_scans = e.scans;
  }
  // Installs libjpeg's own scan script, replacing one set above, so progressive wins over scans.
  if (e.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // Extra markers are only accepted between jpeg_start_compress and the first scanline. The start
  // call has written SOI and the JFIF APP0 by then, so these segments land behind APP0 and ahead
  // of the tables and the frame.
  if (e.comment) {
    const char text[] = "made by the decoder test";
    jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(text), sizeof(text));
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>("Exif\0\0"), 6);
  }
  size_t row_bytes = size_t(w) * size_t(e.components);
  while (cinfo.next_scanline < cinfo.image_height) {
    // JSAMPROW is not const, but the compressor only reads the row. next_scanline is advanced by
    // jpeg_write_scanlines, which is what ends the loop.
    JSAMPROW row = const_cast<JSAMPROW>(pic.data() + cinfo.next_scanline * row_bytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing flushes the last bytes and stores the final address and size in mem and mem_size, so
  // the copy below must wait for it. jpeg_destroy_compress does not release that buffer.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(mem, mem + mem_size);
  std::free(mem);
  return out;
}

// libjpeg-turbo's pixels as 0x00RRGGBB, or empty when it refuses the data.
std::vector<uint32_t> ReferenceDecode(const std::vector<uint8_t>& jpg, int* w, int* h) {
  jpeg_decompress_struct cinfo;
  ERROR_TRAP trap;
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = TrapError;
  trap.mgr.output_message = IgnoreMessage;
  std::vector<uint32_t> pixels;
  // A fatal error in a later libjpeg call arrives here. *w and *h may then be untouched, so
  // callers must test for the empty result first.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return {};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpg.data(), static_cast<unsigned long>(jpg.size()));
  jpeg_read_header(&cinfo, TRUE);
  // These settings belong between jpeg_read_header, which sets the defaults, and
  // jpeg_start_decompress, which acts on them. Without fancy upsampling, chroma samples are
  // repeated instead of interpolated, and the comparison needs that for equal pixels.
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.do_fancy_upsampling = FALSE;
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  *w = int(cinfo.output_width);
  *h = int(cinfo.output_height);
  pixels.resize(size_t(*w) * size_t(*h));
  std::vector<uint8_t> row(size_t(*w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next row.
    size_t y = cinfo.output_scanline;
    JSAMPROW p = row.data();
    jpeg_read_scanlines(&cinfo, &p, 1);
    for (size_t x = 0; x < size_t(*w); x++) {
      // Bytes 0x12, 0x34, 0x56 become 0x00123456; the top byte stays 0.
      pixels[y * size_t(*w) + x] =
          uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

// Decodes with the decoder under test; false when it refuses.
// The bands jpeg_DecodeRows hands on, put together; stop_at: the band after which to stop.
struct GATHERED {
  // Has to be set before decoding starts, since Gather uses it to work out how many pixels a band
  // holds.
  int width;
  std::vector<uint32_t> pixels;
  int next_row = 0;
  bool in_order = true;
  int bands = 0;
  // bands counts up from 0 and so does not meet -1, which makes the default run to the end.
  int stop_at = -1;
};

bool Gather(void* context, int first_row, int count, const uint32_t* pixels) {
  GATHERED& g = *static_cast<GATHERED*>(context);
  // A gap, an overlap or an empty band clears the flag for good. The limit of 32 rows is the
  // tallest MCU: vertical factor 4 times 8 rows per block.
  g.in_order = g.in_order && first_row == g.next_row && count > 0 && count <= 32;
  g.next_row = first_row + count;
  g.pixels.insert(g.pixels.end(), pixels, pixels + size_t(count) * size_t(g.width));
  // Compares the count before the increment. With stop_at = 1, band 0 returns true and band 1
  // returns false, leaving bands at 2; the refused band's pixels have been stored all the same.
  return g.bands++ != g.stop_at;
}

// Decodes with jpeg_Decode, and band by band with jpeg_DecodeRows, which must agree on success
// and, when both succeed, on every pixel; the whole decode's result.
bool Decode(const std::vector<uint8_t>& jpg, int w, int h, std::vector<uint32_t>* out) {
  // The filler has a nonzero top byte, which no 0x00RRGGBB pixel has, so a pixel the decoder
  // forgets to write shows up in the comparisons.
  out->assign(size_t(w) * size_t(h), 0xDEADBEEFu);
  const bool whole = jpeg_Decode(jpg, w, h, *out);
  GATHERED g{w, {}};
  const bool banded = jpeg_DecodeRows(jpg, w, h, Gather, &g);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns bool.
  EXPECT_EQ(banded, whole) << w << "x" << h;
  if (whole && banded) {
    EXPECT_TRUE(g.in_order);
    EXPECT_EQ(g.next_row, h);
    EXPECT_TRUE(g.pixels == *out) << w << "x" << h << ": the bands differ from the whole image";
  }
  return whole;
}

// Compares the two decoders on one encoded image; reports the first differing pixel.
void ExpectSameAsReference(const std::vector<uint8_t>& jpg, int w, int h, const std::string& what) {
  int rw = 0, rh = 0;
  std::vector<uint32_t> ref = ReferenceDecode(jpg, &rw, &rh);
  // The ASSERTs on emptiness and size come first because the pixel loop indexes got by ref's
  // length, so the two must have the same number of pixels.
  ASSERT_FALSE(ref.empty()) << what;
  ASSERT_EQ(rw, w) << what;
  ASSERT_EQ(rh, h) << what;
  int gw = 0, gh = 0;
  ASSERT_TRUE(jpeg_GetSize(jpg, &gw, &gh)) << what;
  EXPECT_EQ(gw, w) << what;
  EXPECT_EQ(gh, h) << what;
  std::vector<uint32_t> got;
  ASSERT_TRUE(Decode(jpg, w, h, &got)) << what;
  for (size_t i = 0; i < ref.size(); i++) {
    // The index turns back into a position by the width: with w = 50, index 103 is pixel (3, 2).
    if (got[i] != ref[i]) {
      ADD_FAILURE() << what << ": pixel (" << i % size_t(w) << ", " << i / size_t(w) << ") is 0x"
                    << std::hex << got[i] << ", libjpeg-turbo gives 0x" << ref[i];
      return;
    }
  }
}

// A failed ASSERT leaves only this helper, so a test that loops over cases goes on to the next
// one. The text built from size and encoding tells which case failed.
void CheckEncoding(int w, int h, const ENCODING& e, uint32_t seed) {
  std::vector<uint8_t> jpg = Encode(MakePicture(w, h, e.components, seed), w, h, e);
  ASSERT_FALSE(jpg.empty());
  ExpectSameAsReference(jpg, w, h, std::to_string(w) + "x" + std::to_string(h) + " " + Describe(e));
}

// Sets only the sampling factors and leaves the other ENCODING fields at their defaults;
// Sampling(2, 2) equals a plain ENCODING.
ENCODING Sampling(int yh, int yv, int cbh = 1, int cbv = 1, int crh = 1, int crv = 1) {
  ENCODING e;
  e.samp[0][0] = yh;
  e.samp[0][1] = yv;
  e.samp[1][0] = cbh;
  e.samp[1][1] = cbv;
  e.samp[2][0] = crh;
  e.samp[2][1] = crv;
  return e;
}

// ==== byte surgery on encoded files ====

struct SEGMENT {
  // The length counts its own two bytes but not the marker, so a segment ends at at + 2 + length.
  // At offset 2 with length 16, the next one starts at 20.
  int marker;
  size_t at;      // offset of the 0xFF
  size_t length;  // the length field (0 for markers without one)
};

// The segments from SOI up to and including the first SOS.
std::vector<SEGMENT> HeaderSegments(const std::vector<uint8_t>& jpg) {
  std::vector<SEGMENT> list;
  size_t p = 2;
  // Four bytes are needed to read a marker and its length. The walk ends without an error at
  // anything that is not a marker, so a damaged file gives a shorter list.
  while (p + 4 <= jpg.size() && jpg[p] == 0xFF) {
    SEGMENT s{jpg[p + 1], p, size_t(jpg[p + 2]) << 8 | jpg[p + 3]};
    list.push_back(s);
    // What follows SOS is entropy-coded data without a length, so the walk cannot step over it.
    if (s.marker == 0xDA) break;
    p += 2 + s.length;
  }
  return list;
}

// The first segment with the marker; marker 0 when there is none.
SEGMENT FindSegment(const std::vector<uint8_t>& jpg, int marker) {
  for (const SEGMENT& s : HeaderSegments(jpg)) {
    if (s.marker == marker) return s;
  }
  return SEGMENT{0, 0, 0};
}

// Offset of the first entropy-coded byte. The file must have an SOS: for the empty SEGMENT of a
// failed search this would give 2.
size_t EntropyStart(const std::vector<uint8_t>& jpg) {
  SEGMENT sos = FindSegment(jpg, 0xDA);
  return sos.at + 2 + sos.length;
}

// Changes only the big-endian length field. The body keeps its size, and that disagreement is what
// the damage tests use.
void SetLength(std::vector<uint8_t>& jpg, const SEGMENT& s, size_t length) {
  jpg[s.at + 2] = uint8_t(length >> 8);
  jpg[s.at + 3] = uint8_t(length);
}

// A small 4:2:0 image with restart markers, the base of most damage tests.
const std::vector<uint8_t>& SmallImage() {
  // Encoded once, on first use, and shared by the tests, so a test that damages it must work on a
  // copy. At 16 x 16 pixels per MCU, 37 x 21 is 3 x 2 = 6 MCUs; an interval of 2 puts RST0 after
  // the second and RST1 after the fourth.
  static const std::vector<uint8_t> jpg = [] {
    ENCODING e;
    e.restart_interval = 2;
    e.comment = true;
    return Encode(MakePicture(37, 21, 3, 7), 37, 21, e);
  }();
  return jpg;
}
// Must match the size written out in SmallImage, or each DecodesSmall call would be refused for
// its size alone.
constexpr int kSmallW = 37, kSmallH = 21;

// Goes through Decode, so each damaged file also checks that jpeg_Decode and jpeg_DecodeRows agree
// on refusing it.
bool DecodesSmall(const std::vector<uint8_t>& jpg) {
  std::vector<uint32_t> out;
  return Decode(jpg, kSmallW, kSmallH, &out);
}

// ==== agreement with libjpeg-turbo ====

TEST(JpegDecode, SamplingsMatchReference) {
  // These use one interleaved scan, where an MCU may hold at most 10 blocks. Sampling(4, 2)
  // reaches that limit with 8 + 1 + 1; a case above it would already fail in Encode.
  const ENCODING cases[] = {
      Sampling(1, 1),
      Sampling(2, 1),
      Sampling(1, 2),
      Sampling(2, 2),
      Sampling(4, 1),
      Sampling(4, 2),
      Sampling(1, 4),
      Sampling(3, 1),
      Sampling(1, 3),
      Sampling(3, 2),
      Sampling(2, 3),
      Sampling(2, 4),
      Sampling(2, 2, 2, 1, 1, 2),  // each chroma component its own factors
      Sampling(2, 2, 2, 2, 1, 1),
      Sampling(4, 1, 2, 1, 2, 1),
      Sampling(1, 1, 2, 2, 1, 1),  // a chroma component finer than luma
      Sampling(2, 1, 1, 2, 1, 1),  // luma repeated vertically
      Sampling(1, 2, 2, 2, 2, 2),
      Sampling(2, 2, 1, 1, 2, 2),
  };
  // Covers an almost wholly padded MCU, sizes just past a block edge and exact fits. 17 x 9 needs
  // 3 x 2 MCUs at 1 x 1 sampling but 2 x 1 at 2 x 2.
  const int sizes[][2] = {{1, 1}, {17, 9}, {50, 37}, {8, 8}, {16, 16}};
  uint32_t seed = 1;
  for (const ENCODING& e : cases) {
    for (const auto& s : sizes) CheckEncoding(s[0], s[1], e, seed++);
  }
}

TEST(JpegDecode, SizesMatchReference) {
  // The sizes sit mostly around block and MCU edges: 33 is one past two 16-pixel MCUs and 31 one
  // short of them. The strips of 1023 pixels give a single row or column of MCUs.
  const int sizes[][2] = {{1, 1},   {2, 1},  {1, 2},   {17, 9},   {1023, 1}, {1, 1023},
                          {33, 31}, {15, 1}, {63, 65}, {100, 75}, {255, 3}};
  uint32_t seed = 100;
  for (const auto& s : sizes) {
    for (const ENCODING& e : {Sampling(2, 2), Sampling(1, 1), Sampling(2, 1)}) {
      CheckEncoding(s[0], s[1], e, seed++);
    }
  }
}

TEST(JpegDecode, LargeImageMatchesReference) { CheckEncoding(1024, 1024, Sampling(2, 2), 3); }

TEST(JpegDecode, RestartIntervalsMatchReference) {
  // At 2 x 2 sampling 61 x 45 is 4 x 3 = 12 MCUs. Interval 1 then needs 11 markers, so their
  // numbers wrap from RST7 to RST0; 64 exceeds the MCU count of all three samplings, so an
  // interval is declared but no marker follows.
  for (int interval : {0, 1, 7, 64}) {
    for (const ENCODING& base : {Sampling(2, 2), Sampling(1, 1), Sampling(4, 1)}) {
      ENCODING e = base;
      e.restart_interval = interval;
      CheckEncoding(61, 45, e, uint32_t(interval) + 5);
    }
  }
  ENCODING rows = Sampling(2, 2);
  // 130 pixels are 9 MCUs across, so one MCU row becomes an interval of 9, and the 4 MCU rows have
  // 3 markers between them.
  rows.restart_rows = 1;
  CheckEncoding(130, 50, rows, 9);
  ENCODING grey;
  grey.components = 1;
  // In a scan of one component the MCU is a single 8 x 8 block whatever the factors, so 41 x 19
  // has 6 x 3 = 18 of them and 5 markers.
  grey.restart_interval = 3;
  CheckEncoding(41, 19, grey, 10);
}

TEST(JpegDecode, QualitiesAndTablesMatchReference) {
  for (int quality : {1, 10, 50, 90, 100}) {
    // Switches between libjpeg's standard Huffman tables and tables fitted to the picture; the
    // latter files also carry the COM and APP1 segments.
    for (bool optimize : {false, true}) {
      ENCODING e = Sampling(2, 2);
      e.quality = quality;
      e.optimize = optimize;
      e.comment = optimize;
      CheckEncoding(77, 43, e, uint32_t(quality));
    }
  }
}

TEST(JpegDecode, GreyscaleIsReplicatedToRgb) {
  for (int quality : {30, 100}) {
    ENCODING e;
    e.components = 1;
    e.quality = quality;
    CheckEncoding(1, 1, e, 1);
    CheckEncoding(45, 29, e, 2);
    e.samp[0][0] = e.samp[0][1] = 2;  // a lone component's factors do not matter
    CheckEncoding(45, 29, e, 3);
  }
}

TEST(JpegDecode, SeveralScansMatchReference) {
  for (int scans : {2, 3}) {
    for (const ENCODING& base : {Sampling(2, 2), Sampling(1, 1), Sampling(2, 1, 1, 2, 1, 1)}) {
      ENCODING e = base;
      e.scans = scans;
      // The interval counts MCUs of the current scan. At 2 x 2 sampling and 53 x 35, the Y scan
      // has 7 x 5 = 35 blocks and 6 markers, while each chroma scan has 4 x 3 = 12 blocks and 2.
      e.restart_interval = scans == 3 ? 5 : 0;
      CheckEncoding(53, 35, e, uint32_t(scans) * 3);
    }
  }
  // One scan per component lifts the limit of 10 blocks per MCU: factors up to 4 x 4.
  for (const ENCODING& base : {Sampling(4, 4), Sampling(3, 3), Sampling(4, 4, 2, 2, 1, 1),
                               Sampling(4, 3, 2, 1, 1, 3), Sampling(1, 1, 4, 4, 2, 2)}) {
    ENCODING e = base;
    e.scans = 3;
    CheckEncoding(71, 45, e, 17);
    CheckEncoding(1, 1, e, 18);
  }
}

// A receiver of rows that says stop ends the decode with false, after the bands it took; one
// row of MCUs (16 rows at 2 x 2 sampling) is a band.
TEST(JpegDecode, RowsComeInBandsAndTheReceiverMayStop) {
  const std::vector<uint8_t> jpg = Encode(MakePicture(40, 50, 3, 9), 40, 50, Sampling(2, 2));
  GATHERED all{40, {}};
  ASSERT_TRUE(jpeg_DecodeRows(jpg, 40, 50, Gather, &all));
  EXPECT_EQ(all.bands, 4);  // rows 0-15, 16-31, 32-47, 48-49
  GATHERED some{40, {}};
  some.stop_at = 1;
  EXPECT_FALSE(jpeg_DecodeRows(jpg, 40, 50, Gather, &some));
  EXPECT_EQ(some.bands, 2);
  // some already counts 2 bands and its stop_at is 1, so Gather would no longer stop the decode;
  // the false has to come from the size check.
  EXPECT_FALSE(jpeg_DecodeRows(jpg, 40, 49, Gather, &some));  // the frame's size is checked
  EXPECT_FALSE(jpeg_DecodeRows(jpg, 40, 50, nullptr, &some));
}

TEST(JpegDecode, PortablePathsMatchReference) {
  // The switch outlives this test, so it is set back at the end. A failing ASSERT inside
  // CheckEncoding leaves only that helper and cannot skip the reset.
  jpeg_UseSimd(false);
  CheckEncoding(67, 35, Sampling(2, 2), 21);
  CheckEncoding(67, 35, Sampling(1, 1), 22);
  CheckEncoding(67, 35, Sampling(2, 2, 2, 1, 1, 2), 23);
  CheckEncoding(67, 35, Sampling(4, 1), 26);
  ENCODING e = Sampling(2, 1);
  e.quality = 100;
  CheckEncoding(67, 35, e, 24);
  ENCODING grey;
  grey.components = 1;
  CheckEncoding(67, 35, grey, 25);
  jpeg_UseSimd(true);
}

TEST(JpegDecode, WhiteIsStoredAsFFFFFF) {
  int w = 24, h = 16;
  // Flat white survives the round trip exactly: after the level shift each luma sample is 127,
  // which gives a DC value of 127 * 8 = 1016, and at quality 100 the quantiser is 1.
  std::vector<uint8_t> pic(size_t(w) * size_t(h) * 3, 255);
  ENCODING e;
  e.quality = 100;
  std::vector<uint8_t> jpg = Encode(pic, w, h, e);
  std::vector<uint32_t> out;
  ASSERT_TRUE(Decode(jpg, w, h, &out));
  for (uint32_t px : out) ASSERT_EQ(px, 0x00FFFFFFu);
  ExpectSameAsReference(jpg, w, h, "white");
}

TEST(JpegDecode, SixteenBitQuantisationTables) {
  std::vector<uint8_t> jpg = SmallImage();
  std::vector<uint32_t> want;
  ASSERT_TRUE(Decode(jpg, kSmallW, kSmallH, &want));
  // Rewrite every 8-bit DQT table with 16-bit entries of the same values.
  const SEGMENT dqt = FindSegment(jpg, 0xDB);
  ASSERT_NE(dqt.marker, 0);
  std::vector<uint8_t> body(jpg.begin() + long(dqt.at) + 4,
                            jpg.begin() + long(dqt.at + 2 + dqt.length));
  std::vector<uint8_t> wide;
  // An 8-bit table takes 65 bytes, one for precision and number and 64 values; its 16-bit form
  // takes 129.
  for (size_t p = 0; p + 65 <= body.size(); p += 65) {
    // The high nibble is the precision, where 1 means 16-bit entries; the low nibble keeps the
    // table number, so 0x01 becomes 0x11.
    wide.push_back(uint8_t(0x10 | (body[p] & 15)));
    for (int i = 0; i < 64; i++) {
      // Entries are big-endian, so the zero high byte goes first.
      wide.push_back(0);
      wide.push_back(body[p + 1 + size_t(i)]);
    }
  }
  // The copy stops right after the marker. The new length and body follow, and the tail resumes
  // after the old segment, so other segments stay as they were.
  std::vector<uint8_t> patched(jpg.begin(), jpg.begin() + long(dqt.at) + 2);
  patched.push_back(uint8_t((wide.size() + 2) >> 8));
  patched.push_back(uint8_t(wide.size() + 2));
  patched.insert(patched.end(), wide.begin(), wide.end());
  patched.insert(patched.end(), jpg.begin() + long(dqt.at + 2 + dqt.length), jpg.end());
  std::vector<uint32_t> got;
  ASSERT_TRUE(Decode(patched, kSmallW, kSmallH, &got));
  EXPECT_EQ(got, want);
}

// ==== sizes ====

TEST(JpegGetSize, ReportsTheFrameSize) {
  int w = 0, h = 0;
  ASSERT_TRUE(jpeg_GetSize(SmallImage(), &w, &h));
  EXPECT_EQ(w, kSmallW);
  EXPECT_EQ(h, kSmallH);
}

TEST(JpegGetSize, NeedsJfifBeforeTheFrame) {
  ENCODING e;
  e.jfif = false;
  std::vector<uint8_t> jpg = Encode(MakePicture(20, 10, 3, 1), 20, 10, e);
  int w = -1, h = -1;
  EXPECT_FALSE(jpeg_GetSize(jpg, &w, &h));
  // A refusal must leave the caller's value alone.
  EXPECT_EQ(w, -1);
  std::vector<uint32_t> out;
  EXPECT_FALSE(Decode(jpg, 20, 10, &out));

  // A JFIF APP0 of major version 2, or with a different identifier.
  for (int at : {6, 11}) {
    std::vector<uint8_t> bad = SmallImage();
    // The fixed offsets rely on APP0 following SOI directly: the identifier then starts at byte 6
    // and the major version is byte 11.
    ASSERT_EQ(bad[2], 0xFF);
    ASSERT_EQ(bad[3], 0xE0);
    bad[size_t(at)] = uint8_t(at == 11 ? 2 : 'X');
    EXPECT_FALSE(jpeg_GetSize(bad, &w, &h)) << at;
    EXPECT_FALSE(DecodesSmall(bad)) << at;
  }
}

TEST(JpegGetSize, StopsAtTheFrameHeader) {
  const std::vector<uint8_t>& jpg = SmallImage();
  const SEGMENT sof = FindSegment(jpg, 0xC0);
  ASSERT_NE(sof.marker, 0);
  size_t sof_end = sof.at + 2 + sof.length;
  // Steps byte by byte until just past the frame header, then in jumps of 97. A file cut exactly
  // at sof_end must already give its size, and one byte less must not.
  for (size_t n = 0; n < jpg.size(); n += (n < sof_end + 4 ? 1 : 97)) {
    std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + long(n));
    int w = 0, h = 0;
    EXPECT_EQ(jpeg_GetSize(cut, &w, &h), n >= sof_end) << n;
  }
}

// ==== refusals ====

TEST(JpegRefuse, OtherProcesses) {
  int w = 0, h = 0;
  std::vector<uint32_t> out;
  ENCODING progressive = Sampling(2, 2);
  progressive.progressive = true;
  std::vector<uint8_t> jpg = Encode(MakePicture(1024, 1024, 3, 4), 1024, 1024, progressive);
  EXPECT_FALSE(jpeg_GetSize(jpg, &w, &h));
  EXPECT_FALSE(Decode(jpg, 1024, 1024, &out));

  ENCODING arithmetic;
  arithmetic.arithmetic = true;
  // If libjpeg cannot write such a file, Encode returns an empty vector. The refusals below would
  // then pass, but Encode has already recorded the failure.
  jpg = Encode(MakePicture(40, 30, 3, 5), 40, 30, arithmetic);
  EXPECT_FALSE(jpeg_GetSize(jpg, &w, &h));
  EXPECT_FALSE(Decode(jpg, 40, 30, &out));

  // Every other frame type in place of the baseline one, lossless among them.
  const SEGMENT sof = FindSegment(SmallImage(), 0xC0);
  ASSERT_NE(sof.marker, 0);
  // 0xC4, 0xC8 and 0xCC are left out because they are not frame headers.
  for (int m : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
    std::vector<uint8_t> bad = SmallImage();
    bad[sof.at + 1] = uint8_t(m);
    EXPECT_FALSE(jpeg_GetSize(bad, &w, &h)) << std::hex << m;
    EXPECT_FALSE(DecodesSmall(bad)) << std::hex << m;
  }
}

TEST(JpegRefuse, EveryTruncation) {
  const std::vector<uint8_t>& jpg = SmallImage();
  // Proves the intact file decodes; otherwise the loop could pass for an unrelated reason.
  ASSERT_TRUE(DecodesSmall(jpg));
  for (size_t n = 0; n < jpg.size(); n++) {
    std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + long(n));
    EXPECT_FALSE(DecodesSmall(cut)) << n;
  }
}

TEST(JpegRefuse, EntropyDataCutShortBeforeEoi) {
  const std::vector<uint8_t>& jpg = SmallImage();
  // Stops so that at least one entropy byte is lost: cutting at size - 2 and adding EOI would
  // rebuild the intact file.
  for (size_t n = EntropyStart(jpg); n + 2 < jpg.size(); n++) {
    std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + long(n));
    cut.push_back(0xFF);
    cut.push_back(0xD9);
    EXPECT_FALSE(DecodesSmall(cut)) << n;
  }
}

TEST(JpegRefuse, BadSegmentLengths) {
  // Every header segment, the skipped COM and APP1 among them, with lengths that are too
  // small, off by one either way, or past the end.
  const std::vector<uint8_t>& jpg = SmallImage();
  std::vector<SEGMENT> list = HeaderSegments(jpg);
  ASSERT_GE(list.size(), 6u);
  for (const SEGMENT& s : list) {
    // 0 and 1 are too small to cover the length field itself. One less or one more makes the next
    // marker be looked for a byte too early or too late.
    for (size_t length : {size_t(0), size_t(1), s.length - 1, s.length + 1, size_t(0xFFFF)}) {
      std::vector<uint8_t> bad = jpg;
      SetLength(bad, s, length);
      int w = 0, h = 0;
      EXPECT_FALSE(DecodesSmall(bad)) << std::hex << s.marker << " " << std::dec << length;
      // libjpeg writes DHT, DRI and SOS after the frame header, where jpeg_GetSize has finished,
      // so damage there need not affect it. DQT is left out of this check as well.
      if (s.marker != 0xDA && s.marker != 0xDD && s.marker != 0xC4 && s.marker != 0xDB) {
        EXPECT_FALSE(jpeg_GetSize(bad, &w, &h)) << std::hex << s.marker;
      }
    }
  }
}

TEST(JpegRefuse, BadHuffmanTables) {
  // A Huffman table segment put right after APP0: a valid one is replaced by the file's own
  // later, a damaged one fails both functions.
  const std::vector<uint8_t>& jpg = SmallImage();
  const SEGMENT app0 = HeaderSegments(jpg)[0];
  ASSERT_EQ(app0.marker, 0xE0);
  struct CASE {
    const char* what;
    uint8_t table;  // class << 4 | number
    // How many codes there are of length 1, 2 and so on up to 16; missing entries count as 0. {2}
    // is refused because its second code is the single bit 1, and JPEG reserves codes made only of
    // ones.
    std::vector<uint8_t> counts;
    // The number of symbol bytes written, kept apart from counts so that a case can disagree: 0 +
    // 1 + 5 + 6 * 1 asks for 12, and the last case supplies 11.
    int symbols;
    bool valid;
  };
  const CASE cases[] = {
      {"standard DC table", 0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1}, 12, true},
      {"codes of 16 bits", 0x10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}, 200, true},
      {"class 2", 0x20, {0, 1, 5, 1, 1, 1, 1, 1, 1}, 12, false},
      {"table number 4", 0x04, {0, 1, 5, 1, 1, 1, 1, 1, 1}, 12, false},
      {"three codes of one bit", 0x00, {3}, 3, false},
      {"an all-ones code", 0x00, {2}, 2, false},
      {"four codes of two bits", 0x10, {0, 4}, 4, false},
      {"more than 256 symbols",
       0x11,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 57},
       257,
       false},
      {"fewer symbols than counted", 0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1}, 11, false},
  };
  for (const CASE& c : cases) {
    std::vector<uint8_t> seg = {0xFF, 0xC4, 0, 0, c.table};
    for (int i = 0; i < 16; i++) seg.push_back(i < int(c.counts.size()) ? c.counts[size_t(i)] : 0);
    // The symbols stay within 0 to 11, the valid DC size categories, so a case fails for its
    // stated reason and not for its symbols.
    for (int i = 0; i < c.symbols; i++) seg.push_back(uint8_t(i % 12));
    // The length leaves out the two marker bytes: with 12 symbols the segment is 33 bytes and the
    // field holds 31.
    seg[2] = uint8_t((seg.size() - 2) >> 8);
    seg[3] = uint8_t(seg.size() - 2);
    std::vector<uint8_t> bad = jpg;
    bad.insert(bad.begin() + long(app0.at + 2 + app0.length), seg.begin(), seg.end());
    int w = 0, h = 0;
    EXPECT_EQ(DecodesSmall(bad), c.valid) << c.what;
    EXPECT_EQ(jpeg_GetSize(bad, &w, &h), c.valid) << c.what;
  }
  // A DC table (the first one libjpeg-turbo writes) whose symbol is no size category.
  size_t body = FindSegment(jpg, 0xC4).at + 4;
  std::vector<uint8_t> bad = jpg;
  ASSERT_EQ(jpg[body] >> 4, 0);  // libjpeg-turbo writes the DC table first
  // Skips the class and number byte and the 16 counts.
  size_t first_symbol = body + 17;
  bad[first_symbol] = 16;
  EXPECT_FALSE(DecodesSmall(bad));
}

TEST(JpegRefuse, BadFrameAndScanHeaders) {
  const std::vector<uint8_t>& jpg = SmallImage();
  const SEGMENT sof = FindSegment(jpg, 0xC0);
  const SEGMENT sos = FindSegment(jpg, 0xDA);
  const SEGMENT dqt = FindSegment(jpg, 0xDB);
  ASSERT_TRUE(sof.marker && sos.marker && dqt.marker);
  // Both point past the marker and length. From f come precision, height (2 bytes), width (2),
  // component count, then id, factors and table for each component; from s come the count, then id
  // and tables for each.
  size_t f = sof.at + 4, s = sos.at + 4;
  struct CASE {
    const char* what;
    size_t at;
    uint8_t value;
    bool size_fails;  // jpeg_GetSize fails too
  };
  const CASE cases[] = {
      {"precision 12", f, 12, true},
      {"height 0", f + 1, 0, false},  // with f + 2 below
      {"no components", f + 5, 0, true},
      {"five components", f + 5, 5, true},
      {"factor 0", f + 7, 0x02, true},
      {"factor 5", f + 7, 0x52, true},
      {"vertical factor 5", f + 10, 0x15, true},
      {"quantisation table 4", f + 8, 4, true},
      {"duplicate component id", f + 9, jpg[f + 6], true},
      {"scan of unknown component", s + 1, 9, false},
      {"scan repeats a component", s + 3, jpg[s + 1], false},
      {"scan DC table 4", s + 2, 0x40, false},
      {"scan AC table 4", s + 2, 0x04, false},
      {"scan of undefined table", s + 2, 0x22, false},
      {"scan of no components", s, 0, false},
      {"quantisation table number 4", dqt.at + 4, 0x04, false},
      {"quantisation precision 2", dqt.at + 4, 0x20, false},
  };
  for (const CASE& c : cases) {
    std::vector<uint8_t> bad = jpg;
    bad[c.at] = c.value;
    // The height takes two bytes, so both must be cleared; a zero in the high byte alone would
    // leave 21.
    if (c.at == f + 1) bad[f + 2] = 0;
    int w = 0, h = 0;
    EXPECT_FALSE(DecodesSmall(bad)) << c.what;
    // Where size_fails is false, the result of jpeg_GetSize is not checked at all.
    if (c.size_fails) {
      EXPECT_FALSE(jpeg_GetSize(bad, &w, &h)) << c.what;
    }
  }
}

TEST(JpegRefuse, SizeOrBufferMismatch) {
  const std::vector<uint8_t>& jpg = SmallImage();
  std::vector<uint32_t> out(size_t(kSmallW) * kSmallH, 0x12345678u);
  EXPECT_FALSE(jpeg_Decode(jpg, kSmallW + 1, kSmallH, out));
  EXPECT_FALSE(jpeg_Decode(jpg, kSmallW, kSmallH - 1, out));
  EXPECT_FALSE(jpeg_Decode(jpg, 0, 0, out));
  // The product of two negatives is again 777, the buffer's length, so a test of the pixel count
  // alone would let this through.
  EXPECT_FALSE(jpeg_Decode(jpg, -kSmallW, -kSmallH, out));
  for (uint32_t px : out) ASSERT_EQ(px, 0x12345678u);  // refused before writing
  std::vector<uint32_t> small(out.size() - 1);
  EXPECT_FALSE(jpeg_Decode(jpg, kSmallW, kSmallH, small));
  EXPECT_FALSE(jpeg_Decode({}, kSmallW, kSmallH, out));
}

TEST(JpegRefuse, MarkersInsideEntropyData) {
  const std::vector<uint8_t>& jpg = SmallImage();
  size_t start = EntropyStart(jpg);
  // A foreign marker, a premature EOI, and a restart marker out of sequence.
  for (int marker : {0xC4, 0xDB, 0xD9, 0xD5}) {
    std::vector<uint8_t> bad = jpg;
    size_t at = start + 5;
    bad.insert(bad.begin() + long(at), {0xFF, uint8_t(marker)});
    EXPECT_FALSE(DecodesSmall(bad)) << std::hex << marker;
  }
  // Renumbered restart markers.
  std::vector<uint8_t> bad = jpg;
  for (size_t p = start; p + 1 < bad.size(); p++) {
    // A 0xFF inside entropy data is followed by a stuffed 0x00, so this pair can only be the real
    // RST1, which the decoder expects after RST0.
    if (bad[p] == 0xFF && bad[p + 1] == 0xD1) {
      bad[p + 1] = 0xD3;
      break;
    }
  }
  EXPECT_FALSE(DecodesSmall(bad));
  // A missing restart marker.
  bad = jpg;
  for (size_t p = start; p + 1 < bad.size(); p++) {
    if (bad[p] == 0xFF && bad[p + 1] == 0xD0) {
      bad.erase(bad.begin() + long(p), bad.begin() + long(p) + 2);
      break;
    }
  }
  EXPECT_FALSE(DecodesSmall(bad));
}

TEST(JpegRefuse, StructureErrors) {
  const std::vector<uint8_t>& jpg = SmallImage();
  const SEGMENT sof = FindSegment(jpg, 0xC0);
  ASSERT_NE(sof.marker, 0);
  std::vector<uint8_t> sof_bytes(jpg.begin() + long(sof.at),
                                 jpg.begin() + long(sof.at + 2 + sof.length));
  // A second frame header before the scan.
  std::vector<uint8_t> bad = jpg;
  bad.insert(bad.begin() + long(sof.at), sof_bytes.begin(), sof_bytes.end());
  EXPECT_FALSE(DecodesSmall(bad));
  // No SOI; a second SOI; garbage between segments; the scan before the frame; no EOI.
  bad = jpg;
  bad[1] = 0xD9;
  EXPECT_FALSE(DecodesSmall(bad));
  bad = jpg;
  bad.insert(bad.begin() + 2, {0xFF, 0xD8});
  EXPECT_FALSE(DecodesSmall(bad));
  bad = jpg;
  bad.insert(bad.begin() + long(sof.at), 0x00);
  EXPECT_FALSE(DecodesSmall(bad));
  bad = jpg;
  // Without the frame header, the scan refers to components that were never declared.
  bad.erase(bad.begin() + long(sof.at), bad.begin() + long(sof.at + 2 + sof.length));
  EXPECT_FALSE(DecodesSmall(bad));
  bad = jpg;
  // Drops the two bytes of EOI; the comment put there has length 2, so its body is empty.
  bad.resize(bad.size() - 2);
  bad.insert(bad.end(), {0xFF, 0xFE, 0x00, 0x02});  // a comment instead of EOI
  EXPECT_FALSE(DecodesSmall(bad));
}

TEST(JpegRefuse, RandomDamageNeverReadsOutside) {
  // Flipped bytes anywhere: any result is fine, but no read outside the data (ASan checks).
  const std::vector<uint8_t>& jpg = SmallImage();
  // A fixed start value makes each run damage the same bytes, so a failure can be repeated.
  uint32_t s = 12345;
  int w = 0, h = 0;
  for (int i = 0; i < 3000; i++) {
    std::vector<uint8_t> bad = jpg;
    // Each round overwrites one to four bytes. The position comes from the upper 24 bits of s and
    // the new value from its top 8.
    for (int k = 0; k < 1 + i % 4; k++) {
      s = s * 1664525u + 1013904223u;
      bad[(s >> 8) % bad.size()] = uint8_t(s >> 24);
    }
    // The result is dropped, but Decode still expects the whole and the banded decode to agree on
    // it.
    DecodesSmall(bad);
    jpeg_GetSize(bad, &w, &h);
  }
}

TEST(JpegDecode, FourAndTwoComponentsAreRefusedButSized) {
  // Frames of four and of two components made by hand from the YCbCr image: jpeg_GetSize
  // accepts the frame header, jpeg_Decode refuses the image.
  const std::vector<uint8_t>& jpg = SmallImage();
  const SEGMENT sof = FindSegment(jpg, 0xC0);
  ASSERT_NE(sof.marker, 0);
  size_t f = sof.at + 4;
  for (int n : {2, 4}) {
    std::vector<uint8_t> bad(jpg.begin(), jpg.begin() + long(sof.at));
    // The length is 8 fixed bytes plus 3 per component: 14 for two and 20 for four.
    bad.insert(bad.end(), {0xFF, 0xC0, 0, uint8_t(8 + 3 * n)});
    // Copies precision, size and count, then at most the three component entries that exist; the
    // count is corrected on the next line.
    bad.insert(bad.end(), jpg.begin() + long(f), jpg.begin() + long(f) + 6 + 3 * std::min(n, 3));
    bad[sof.at + 4 + 5] = uint8_t(n);
    // The fourth entry gets id 4, factors 1 x 1 and table 0, so the header itself stays valid.
    if (n == 4) bad.insert(bad.end(), {4, 0x11, 0});
    bad.insert(bad.end(), jpg.begin() + long(sof.at + 2 + sof.length), jpg.end());
    int w = 0, h = 0;
    ASSERT_TRUE(jpeg_GetSize(bad, &w, &h)) << n;
    EXPECT_EQ(w, kSmallW);
    EXPECT_EQ(h, kSmallH);
    EXPECT_FALSE(DecodesSmall(bad)) << n;
  }
}

}  // namespace
