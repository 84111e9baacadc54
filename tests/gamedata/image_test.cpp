// The PCX, TGA and R16 readers, the PCX writer and the PNG encoder, on small files built here.
#include "gamedata/image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "tests/support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits of v, low byte first: 999 (0x3E7) becomes E7 03, and -1 becomes FF FF.
// The buffer must already reach at + 1, because nothing is appended.
void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A palette whose entry i is (i, 255 - i, i ^ 0x5A).
Bytes TestPalette() {
  Bytes p(768);
  for (int i = 0; i < 256; ++i) {
    p[i * 3] = static_cast<uint8_t>(i);
    // Green runs against red, so a reader that swaps channels or is off by one entry gives a
    // different colour: entry 200 is (200, 55, 146).
    p[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    p[i * 3 + 2] = static_cast<uint8_t>(i ^ 0x5A);
  }
  return p;
}

// A PCX file: header, the encoded rows as given, marker 12 and the palette.
Bytes Pcx(int width, int height, int bytes_per_line, const Bytes& rows, int bits = 8,
          int planes = 1) {
  Bytes f(128, 0);
  f[0] = 10;
  f[1] = 5;
  f[2] = 1;
  f[3] = static_cast<uint8_t>(bits);
  Put16(f, 4, 0);
  Put16(f, 6, 0);
  // PCX stores inclusive corner coordinates, so width 5 is written as 4. A width of 0 wraps to
  // 0xFFFF, which the refusal test uses for an xmax below xmin.
  Put16(f, 8, width - 1);
  Put16(f, 10, height - 1);
  f[65] = static_cast<uint8_t>(planes);
  Put16(f, 66, bytes_per_line);
  f.insert(f.end(), rows.begin(), rows.end());
  // The marker and the 768 palette bytes form the last 769 bytes of the file, so the palette can
  // be found from the end, whatever length the encoded rows have.
  f.push_back(12);
  Bytes pal = TestPalette();
  f.insert(f.end(), pal.begin(), pal.end());
  return f;
}

// A TGA file: 18-byte header, then the data as given.
Bytes Tga(int type, int width, int height, int depth, const Bytes& data, int map_length = 0,
          int map_entry = 0, int id_length = 0) {
  Bytes f(18, 0);
  f[0] = static_cast<uint8_t>(id_length);
  // The map flag follows from the length. A caller that passes a map puts its entries at the front
  // of data, before the pixel indices.
  f[1] = map_length ? 1 : 0;
  f[2] = static_cast<uint8_t>(type);
  Put16(f, 5, map_length);
  f[7] = static_cast<uint8_t>(map_entry);
  Put16(f, 12, width);
  Put16(f, 14, height);
  f[16] = static_cast<uint8_t>(depth);
  // The id field gets a filler value, so a reader that fails to skip it would decode 0xEE bytes as
  // pixels and miss the expected colours.
  f.insert(f.end(), static_cast<size_t>(id_length), 0xEE);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// Builds an R16 file: a 4-byte signature, width and height as 32-bit numbers with the low byte
// first, then the 16-bit samples, also low byte first. The sizes are cast to unsigned before
// shifting, so -1 is stored as four FF bytes. Another value for last spoils the signature.
Bytes R16(int width, int height, const std::vector<uint16_t>& samples, char last = 'a') {
  Bytes f = {'R', '1', '6', static_cast<uint8_t>(last), 0, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    f[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * k));
    f[8 + k] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * k));
  }
  for (uint16_t s : samples) {
    f.push_back(static_cast<uint8_t>(s & 0xFF));
    f.push_back(static_cast<uint8_t>(s >> 8));
  }
  return f;
}

// Fixture holding one image record that the readers fill and TearDown releases. The band option
// and the mounted archives outlive a single test, so they are reset here; otherwise one test's
// setting would change the colours or the files another test sees. The record starts zeroed
// because the readers and image_Free look at what it already holds.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { image_SetOption16BitBands(false); }
  void TearDown() override {
    image_Free(image);
    image_SetOption16BitBands(false);
    file_UnmountAll();
  }
  // Returns the full path, so a test can pass it straight to a reader; the temporary string lives
  // until that call ends. Reusing a name replaces the file, which the table-driven tests rely on.
  std::string Write(const std::string& name, const Bytes& bytes) {
    test::WriteFile(dir / name, bytes);
    return (dir / name).string();
  }
  std::vector<uint32_t> Pixels() {
    auto s = image_Pixels32(image);
    return {s.begin(), s.end()};
  }
  std::vector<uint8_t> Indices() {
    auto s = image_Indices(image);
    return {s.begin(), s.end()};
  }
  test::TempDir dir;
  IMAGE image{};
};

// ---- PCX ----

TEST_F(ImageTest, PcxOddWidthDropsThePaddingByteAndKeepsThePalette) {
  // width 5, bytes per line 6: the sixth byte of each row is dropped
  Bytes rows = {1, 2, 3, 4, 5, 99, 0xC3, 7, 8, 9, 0xC1, 98};
  ASSERT_EQ(image_LoadPcx(image, Write("a.pcx", Pcx(5, 2, 6, rows)).c_str()), IMAGE_OK);
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.form, IMAGE_FORM_INDEXED);
  // Row 1 decodes as three 7s, 8 and 9; its run 0xC1 98 is the sixth, dropped byte. Without the
  // drop, 99 would become the first pixel of row 1 and shift the rest.
  EXPECT_EQ(Indices(), (Bytes{1, 2, 3, 4, 5, 7, 7, 7, 8, 9}));
  auto pal = image_Palette(image);
  ASSERT_EQ(pal.size(), 256u);
  // Palette entries are packed as 0x00RRGGBB: entry 1, stored as (1, 254, 0x5B), reads 0x01FE5B.
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(pal[i], (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | uint32_t(i ^ 0x5A)) << i;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(image.pixels) % IMAGE_PIXEL_ALIGNMENT, 0u);
}

TEST_F(ImageTest, PcxRunsAreCutAtTheRowAndEmptyRunsProduceNothing) {
  // row 0: an empty run (0xC0 v) then a run of 5 that overhangs the 4-pixel row by one;
  // row 1 starts with the next encoded byte
  Bytes rows = {0xC0, 77, 0xC5, 3, 0xC2, 4, 0xC2, 6};
  ASSERT_EQ(image_LoadPcx(image, Write("b.pcx", Pcx(4, 2, 4, rows)).c_str()), IMAGE_OK);
  // The fifth 3 is discarded rather than carried into row 1, and the 77 of the empty run appears
  // nowhere.
  EXPECT_EQ(Indices(), (Bytes{3, 3, 3, 3, 4, 4, 6, 6}));
}

TEST_F(ImageTest, PcxOfThreePlanesIsDecodedAsOnePlane) {
  // Four bytes are enough for one plane of 2 x 2. Reading three planes would need 12 bytes and run
  // out of row data.
  Bytes rows = {10, 11, 20, 21};
  ASSERT_EQ(image_LoadPcx(image, Write("c.pcx", Pcx(2, 2, 2, rows, 8, 3)).c_str()), IMAGE_OK);
  EXPECT_EQ(Indices(), (Bytes{10, 11, 20, 21}));
}

TEST_F(ImageTest, PcxZeroBytesPerLineGivesAZeroImage) {
  ASSERT_EQ(image_LoadPcx(image, Write("z.pcx", Pcx(3, 1, 0, {})).c_str()), IMAGE_OK);
  // With no bytes per line nothing is decoded for the row, so the pixels must come out as index 0
  // rather than as leftover memory.
  EXPECT_EQ(Indices(), (Bytes{0, 0, 0}));
}

TEST_F(ImageTest, PcxGreenTakesTheGreenOfEachIndex) {
  Bytes rows = {0, 1, 0xC2, 200};
  ASSERT_EQ(image_LoadPcxGreen(image, Write("g.pcx", Pcx(2, 2, 2, rows)).c_str()), IMAGE_OK);
  EXPECT_EQ(image.form, IMAGE_FORM_RGB32);
  // The green value stays in bits 8 to 15, with red and blue zero. Index 200 has green 255 - 200 =
  // 55.
  EXPECT_EQ(Pixels(), (std::vector<uint32_t>{255u << 8, 254u << 8, 55u << 8, 55u << 8}));
}

TEST_F(ImageTest, PcxRefusals) {
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  Bytes good = Pcx(4, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
  Bytes short_file(good.begin(), good.begin() + 60);
  // Keeps the header and the 8 row bytes but cuts the 769 bytes of marker and palette.
  Bytes no_palette(good.begin(), good.begin() + 128 + 8);
  Bytes huge = Pcx(4, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
  Put16(huge, 10, 999);  // 1000 rows promised, 2 present
  // The last case promises 32000 x 32000 pixels, about a gigabyte, in a file of 899 bytes. It has
  // to be turned down with the same result as the other damaged files. Both PCX readers go through
  // the whole table.
  const Case cases[] = {
      {"1 bit per pixel", Pcx(4, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 1), IMAGE_UNSUPPORTED},
      {"4 bits per pixel", Pcx(4, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 4), IMAGE_UNSUPPORTED},
      {"header cut short", short_file, IMAGE_UNSUPPORTED},
      {"no room for the palette", no_palette, IMAGE_UNSUPPORTED},
      {"rows end early", Pcx(4, 2, 4, {1, 2, 3, 4, 5, 6}), IMAGE_UNSUPPORTED},
      {"run without its value", Pcx(4, 1, 4, {1, 2, 0xC2}), IMAGE_UNSUPPORTED},
      {"more rows than the data", huge, IMAGE_UNSUPPORTED},
      {"xmax below xmin", Pcx(0, 2, 4, {}), IMAGE_UNSUPPORTED},
      {"a gigabyte promised", Pcx(32000, 32000, 32000, {1, 2}), IMAGE_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    std::string path = Write("bad.pcx", c.file);
    EXPECT_EQ(image_LoadPcx(image, path.c_str()), c.result) << c.what;
    EXPECT_EQ(image_LoadPcxGreen(image, path.c_str()), c.result) << c.what;
  }
  // A file that is not there has its own result, distinct from one that exists but cannot be
  // decoded.
  EXPECT_EQ(image_LoadPcx(image, (dir / "missing.pcx").string().c_str()), IMAGE_NOT_FOUND);
}

TEST_F(ImageTest, PcxFromAnArchiveStopsAtTheEntry) {
  // the entry after the image must not be read as its palette or rows
  Bytes file = Pcx(2, 1, 2, {0xC2, 9});
  // The filler after the image is longer than a palette. A reader that looked for the palette from
  // the end of the archive instead of the end of the entry would land in the 0xAB bytes.
  std::vector<PFF_SOURCE_ENTRY> entries = {{"tile.pcx", file, false},
                                           {"next.bin", Bytes(2000, 0xAB), false}};
  test::WriteFile(dir / "t.pff", file_BuildArchive(entries));
  ASSERT_NE(file_Mount((dir / "t.pff").string().c_str()), nullptr);
  // The bare name is found through the mounted archive; the file exists nowhere else in this test.
  ASSERT_EQ(image_LoadPcx(image, "tile.pcx"), IMAGE_OK);
  EXPECT_EQ(Indices(), (Bytes{9, 9}));
  // Entry 255 lies in the very last bytes of the archive entry, so a palette read from a shifted
  // position shows here. Expected is 0xFF00A5.
  EXPECT_EQ(image_Palette(image)[255], (255u << 16) | (0u << 8) | uint32_t(255 ^ 0x5A));
}

// ---- TGA ----

TEST_F(ImageTest, TgaTrueColourIsTurnedOver) {
  // 2 × 2, rows stored bottom first: blue, green, red
  Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(image_LoadTga(image, Write("t.tga", Tga(2, 2, 2, 24, data)).c_str()), IMAGE_OK);
  // Each pixel is stored blue, green, red, so bytes 1, 2, 3 make 0x030201. The file's second row
  // (7 to 12) comes out on top.
  EXPECT_EQ(Pixels(), (std::vector<uint32_t>{0x090807, 0x0C0B0A, 0x030201, 0x060504}));
}

TEST_F(ImageTest, TgaTopDownFileComesOutInvertedAndIdFieldIsSkipped) {
  // descriptor bit 5 (top-down) is not looked at
  Bytes f = Tga(2, 1, 2, 24, {1, 2, 3, 4, 5, 6}, 0, 0, 3);
  f[17] = 0x20;
  ASSERT_EQ(image_LoadTga(image, Write("t.tga", f).c_str()), IMAGE_OK);
  EXPECT_EQ(Pixels(), (std::vector<uint32_t>{0x060504, 0x030201}));
}

TEST_F(ImageTest, TgaVariants) {
  struct Case {
    const char* what;
    Bytes file;
    std::vector<uint32_t> pixels;  // after the row flip (1 row: unchanged)
  };
  // In the run-length cases the top bit of a packet byte marks a repeat and the low seven bits
  // hold the count minus one: 0x81 repeats one pixel twice, 0x01 is followed by two raw pixels. In
  // the last case 0x85 asks for six pixels where only one of three is left. In the colour map
  // case, index 1 picks the entry stored as 4, 5, 6.
  const Case cases[] = {
      {"32-bit copied with alpha",
       Tga(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8}),
       {0x04030201, 0x08070605}},
      {"grey", Tga(3, 3, 1, 8, {0, 0x80, 0xFF}), {0, 0x808080, 0xFFFFFF}},
      {"colour map of 24-bit entries, first index not applied",
       Tga(1, 3, 1, 8, {1, 2, 3, 4, 5, 6, /*indices*/ 1, 0, 1}, 2, 24),
       {0x060504, 0x030201, 0x060504}},
      {"run-length 24: repeat and raw packets",
       Tga(10, 4, 1, 24, {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}),
       {0x030201, 0x030201, 0x060504, 0x090807}},
      {"run-length: the last packet stops at the image's end",
       Tga(10, 3, 1, 32, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x85, 9, 10, 11, 12}),
       {0x04030201, 0x08070605, 0x0C0B0A09}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(image_LoadTga(image, Write("v.tga", c.file).c_str()), IMAGE_OK) << c.what;
    EXPECT_EQ(Pixels(), c.pixels) << c.what;
  }
}

TEST_F(ImageTest, TgaRefusals) {
  struct Case {
    const char* what;
    Bytes file;
  };
  // The short files miss their size by known amounts: 2 x 2 pixels at 24 bits need 12 bytes and
  // get 9, and raw packet 0x03 announces four pixels (12 bytes) with 6 present. A packet of 0xFF
  // yields at most 128 pixels, so a few bytes cannot fill 30000 x 30000.
  const Case cases[] = {
      {"header cut short", Bytes(10, 0)},
      // kinds the reader does not decode are refused, not shown black
      {"colour map of 16-bit entries", Tga(1, 2, 1, 8, {1, 2, 3, 4, 0, 1}, 2, 16)},
      {"16-bit true colour", Tga(2, 2, 1, 16, {1, 2, 3, 4})},
      {"run-length colour-mapped", Tga(9, 2, 1, 8, {0x81, 1})},
      {"run-length grey", Tga(11, 2, 1, 8, {0x81, 1})},
      {"no image data type", Tga(0, 2, 1, 24, {})},
      {"true colour data ends early", Tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"grey data ends early", Tga(3, 4, 1, 8, {1, 2})},
      {"colour map past the end", Tga(1, 1, 1, 8, {1, 2, 3}, 200, 24)},
      {"index past the colour map", Tga(1, 2, 1, 8, {1, 2, 3, 0, 1}, 1, 24)},
      {"raw packet past the end", Tga(10, 4, 1, 24, {0x03, 1, 2, 3, 4, 5, 6})},
      {"repeat packet without its value", Tga(10, 4, 1, 24, {0x83, 1, 2})},
      {"packets end early", Tga(10, 4, 1, 24, {0x81, 1, 2, 3})},
      {"id field past the end",
       [] {
         Bytes f = Tga(2, 1, 1, 24, {1, 2, 3});
         // The length is patched afterwards because Tga() would add as many id bytes as it is
         // told, and this file must claim 200 without having them.
         f[0] = 200;
         return f;
       }()},
      {"zero width", Tga(2, 0, 1, 24, {1, 2, 3})},
      {"a gigabyte promised", Tga(2, 30000, 30000, 32, {1, 2, 3, 4})},
      {"a gigabyte of packets promised", Tga(10, 30000, 30000, 32, {0xFF, 1, 2, 3, 4})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(image_LoadTga(image, Write("bad.tga", c.file).c_str()), IMAGE_UNSUPPORTED) << c.what;
  EXPECT_EQ(image_LoadTga(image, (dir / "missing.tga").string().c_str()), IMAGE_NOT_FOUND);
}

// ---- R16 ----

TEST_F(ImageTest, R16KeepsTheHighByte) {
  std::string path = Write("e.r16", R16(3, 1, {0x1234, 0xFFFF, 0x00FF}));
  ASSERT_EQ(image_LoadR16(image, path.c_str()), IMAGE_OK);
  // The high byte ends up in the green position: 0x1234 gives 0x1200. The low byte is lost, so
  // 0x00FF becomes 0.
  EXPECT_EQ(Pixels(), (std::vector<uint32_t>{0x1200, 0xFF00, 0x0000}));
}

TEST_F(ImageTest, R16BandsFollowTheRamp) {
  // v = sample >> 5; band k = v / 192; t = v - 192k + 64; h = t / 2
  struct Case {
    uint16_t sample;
    uint32_t color;
  };
  // Builds the sample that lands at the given offset in band k by undoing the shift: band 2,
  // offset 10 is v = 394, so t = 74 and h = 37. The five bits dropped by the reader are left zero.
  auto s = [](int k, int offset) { return static_cast<uint16_t>((192 * k + offset) << 5); };
  const Case cases[] = {
      {0x1234, 209},                            // v 145, band 0: blue t
      {s(1, 0), (32u << 8) | 64u},              // band 1: green h, blue t
      {s(2, 10), (74u << 8) | 74u},             // band 2
      {s(3, 20), (84u << 8) | 42u},             // band 3
      {s(4, 0), 64u << 8},                      // band 4
      {s(5, 100), (82u << 16) | (164u << 8)},   // band 5
      {s(6, 191), (255u << 16) | (255u << 8)},  // band 6
      {s(7, 0), (64u << 16) | (32u << 8)},      // band 7
      {s(8, 0), 64u << 16},                     // band 8
      {s(9, 2), (66u << 16) | 33u},             // band 9
      {0xFFFF, (191u << 16) | 191u},            // v 2047, band 10
  };
  // The same reader now gives ramp colours instead of the high byte. The fixture switches the
  // option off again.
  image_SetOption16BitBands(true);
  for (const Case& c : cases) {
    ASSERT_EQ(image_LoadR16(image, Write("b.r16", R16(1, 1, {c.sample})).c_str()), IMAGE_OK);
    EXPECT_EQ(Pixels(), std::vector<uint32_t>{c.color}) << c.sample;
  }
}

TEST_F(ImageTest, R16WrongSignatureKeepsThePreviousImage) {
  ASSERT_EQ(image_LoadR16(image, Write("e.r16", R16(1, 1, {0x4400})).c_str()), IMAGE_OK);
  // The signature is case-sensitive: 'A' in place of 'a' is refused, and the refusal must come
  // before the record's old pixels are released.
  EXPECT_EQ(image_LoadR16(image, Write("w.r16", R16(1, 1, {0x1100}, 'A')).c_str()),
            IMAGE_UNSUPPORTED);
  EXPECT_EQ(Pixels(), std::vector<uint32_t>{0x4400});
}

TEST_F(ImageTest, R16Refusals) {
  // Dropping one byte leaves 7 of the 8 sample bytes, so the last sample is only half there.
  Bytes cut = R16(2, 2, {1, 2, 3, 4});
  cut.pop_back();
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"samples end early", cut},
      {"header cut short", Bytes{'R', '1', '6', 'a', 1, 0}},
      {"zero height", R16(2, 0, {})},
      {"negative width", R16(-1, 1, {1})},
      {"width beyond 16 bits", R16(40000, 1, {1})},
      {"a gigabyte promised", R16(30000, 30000, {1, 2})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(image_LoadR16(image, Write("bad.r16", c.file).c_str()), IMAGE_UNSUPPORTED) << c.what;
  EXPECT_EQ(image_LoadR16(image, (dir / "missing.r16").string().c_str()), IMAGE_NOT_FOUND);
}

// ---- record ----

TEST_F(ImageTest, FreeReleasesAndClearForgets) {
  ASSERT_EQ(image_LoadTga(image, Write("t.tga", Tga(3, 3, 1, 8, {5, 6, 7})).c_str()), IMAGE_OK);
  // Counted after the load, so the image's own pixel block is included.
  const int blocks = mem_BlockCount(MEM_POOL_MAIN);
  // A plain struct copy shares the pixel block. Clearing the copy must only forget the pointer:
  // releasing the block would leave image pointing at freed memory.
  IMAGE copy = image;
  image_Clear(copy);
  EXPECT_EQ(copy.pixels, nullptr);
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), blocks);
  image_Free(image);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), blocks - 1);
  // a reader frees what the record held before
  ASSERT_EQ(image_LoadTga(image, (dir / "t.tga").string().c_str()), IMAGE_OK);
  ASSERT_EQ(image_LoadTga(image, (dir / "t.tga").string().c_str()), IMAGE_OK);
  // Two loads in a row add one block in total, because the second load gives back the first one's
  // pixels.
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), blocks);
}

// ---- writer ----

TEST_F(ImageTest, SavePcxEncodesRowsExactly) {
  struct Case {
    Bytes row;
    Bytes encoded;
  };
  // A run is 0xC0 plus its length, at most 63, then the value; hence 64 sevens split into 63 and
  // 1. Values from 0xC0 up need a run of one, or a reader would take them for a count. In these
  // rows a single low value is written bare, except at the end of a row, where it is written as a
  // run of one: {5, 6} gives 5, 0xC1, 6.
  const Case cases[] = {
      {{5, 5, 5, 5}, {0xC4, 5}},
      {{5, 6}, {5, 0xC1, 6}},
      {Bytes(64, 7), {0xFF, 7, 0xC1, 7}},
      {Bytes(63, 7), {0xFF, 7}},
      {{0xC8}, {0xC1, 0xC8}},
      {{0xC8, 1}, {0xC1, 0xC8, 0xC1, 1}},
      {{1, 2, 2, 3}, {1, 0xC2, 2, 0xC1, 3}},
  };
  Bytes pal = TestPalette();
  for (const Case& c : cases) {
    const int w = static_cast<int>(c.row.size());
    std::string path = (dir / "s.pcx").string();
    ASSERT_EQ(image_SavePcx(c.row, pal, path.c_str(), w, 1), 1);
    Bytes f = test::ReadFile(path);
    // The expected header is set by hand because Pcx() leaves byte 68 at zero, while the writer
    // puts 1 there. The height is 1, so ymax at byte 10 stays zero. Bytes per line equals the
    // width even when it is odd, with no padding.
    Bytes header(128, 0);
    header[0] = 10, header[1] = 5, header[2] = 1, header[3] = 8;
    Put16(header, 8, w - 1);
    header[65] = 1;
    Put16(header, 66, w);
    header[68] = 1;
    Bytes want = header;
    want.insert(want.end(), c.encoded.begin(), c.encoded.end());
    want.push_back(12);
    want.insert(want.end(), pal.begin(), pal.end());
    EXPECT_EQ(f, want) << w;
  }
}

TEST_F(ImageTest, SavedPcxReadsBack) {
  const int w = 37, h = 5;
  Bytes px(w * h);
  // Values come in threes and 37 is not a multiple of 3, so some runs cross a row end and must be
  // split there. The products wrap past 255 and also reach values from 0xC0 up, such as 28 * 7 =
  // 196.
  for (int i = 0; i < w * h; ++i) px[i] = static_cast<uint8_t>((i / 3) * 7);
  std::string path = (dir / "r.pcx").string();
  ASSERT_EQ(image_SavePcx(px, TestPalette(), path.c_str(), w, h), 1);
  ASSERT_EQ(image_LoadPcx(image, path.c_str()), IMAGE_OK);
  EXPECT_EQ(image.width, w);
  EXPECT_EQ(image.height, h);
  EXPECT_EQ(Indices(), px);
}

TEST_F(ImageTest, FailedSaveLeavesThePreviousFile) {
  std::string path = (dir / "keep.pcx").string();
  test::WriteFile(path, Bytes{1, 2, 3});
  Bytes px(4, 1);
  // The writer returns 0 for a folder that does not exist, for 4 pixels where 4 x 4 needs 16, and
  // for a palette of 10 bytes instead of 768. The last two name the existing file, whose three
  // bytes must survive.
  EXPECT_EQ(image_SavePcx(px, TestPalette(), (dir / "no/such/dir.pcx").string().c_str(), 2, 2), 0);
  EXPECT_EQ(image_SavePcx(px, TestPalette(), path.c_str(), 4, 4), 0)
      << "fewer pixels than width x height";
  EXPECT_EQ(image_SavePcx(px, Bytes(10), path.c_str(), 2, 2), 0) << "short palette";
  EXPECT_EQ(test::ReadFile(path), (Bytes{1, 2, 3}));
}

// The PNG of 32-bit pixels reads back as their RGB bytes, top row first; what is no image is
// refused with a reason and no bytes.
TEST(ImagePng, EncodesRgbAndRefusesWhatIsNoImage) {
  // The first three pixels are pure red, green and blue, so swapped channels cannot go unnoticed.
  const std::vector<uint32_t> pixels = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                        0x00123456, 0x00FFFFFF, 0x00000000};
  std::vector<uint8_t> png_bytes;
  ASSERT_TRUE(image_EncodePng(pixels, 3, 2, png_bytes));
  png_image png;
  // libpng's simplified interface wants the structure zeroed and its version set before reading
  // begins.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&png, png_bytes.data(), png_bytes.size()));
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  // The format must be chosen before PNG_IMAGE_SIZE, which computes the buffer from it: 3 x 2
  // pixels at 3 bytes make 18.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0x12, 0x34, 0x56, 0xFF,
                                       0xFF, 0xFF, 0, 0, 0}));

  std::string why;
  EXPECT_FALSE(image_EncodePng(pixels, 4, 2, png_bytes, &why));  // fewer pixels than 4 x 2
  // png_bytes still held the first picture before this call, so a failed encode has to empty it
  // rather than leave old data.
  EXPECT_TRUE(png_bytes.empty());
  EXPECT_FALSE(why.empty());
  // The reason is optional: this call passes no string for it and must still fail cleanly on a
  // width of 0.
  EXPECT_FALSE(image_EncodePng(pixels, 0, 2, png_bytes));
}

}  // namespace
