// The terrain description reader, the plane loader, the derived planes and the character map
// save, on small terrains written by the test into a temporary folder.
#include "gamedata/terrain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "foundation/file.h"
#include "gamedata/image.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
// Side length of the square planes. A cell is addressed as row * N + column throughout the tests.
constexpr int N = TERRAIN_SIZE;

Bytes Palette() {
  Bytes p(768);
  // The step of 7 is odd, so 256 bytes in a row are distinct modulo 256 and the three components
  // of an entry differ. A mix-up of red, green and blue therefore shows: entry 1 is (24, 31, 38).
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
  return p;
}

Bytes PcxFile(const Bytes& pixels, int w, int h, const Bytes& palette) {
  Bytes out;
  // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function that
  // returns void.
  EXPECT_TRUE(image_EncodePcx(pixels, palette, w, h, out));
  return out;
}

// A 32-bit TGA (type 2) whose loaded image is pixels (rows top first): the file stores the
// rows bottom first.
Bytes TgaFile(const std::vector<uint32_t>& pixels, int w, int h) {
  Bytes f(18, 0);
  // Type 2 is uncompressed true colour. The descriptor in byte 17 stays 0, which places the origin
  // at the bottom left, hence the loop from the last row up. Pixels go out lowest byte first, in
  // the order blue, green, red, alpha.
  f[2] = 2;
  f[12] = static_cast<uint8_t>(w & 0xFF);
  f[13] = static_cast<uint8_t>(w >> 8);
  f[14] = static_cast<uint8_t>(h & 0xFF);
  f[15] = static_cast<uint8_t>(h >> 8);
  f[16] = 32;
  for (int r = h - 1; r >= 0; --r)
    for (int c = 0; c < w; ++c) {
      uint32_t v = pixels[static_cast<size_t>(r) * w + c];
      for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
  return f;
}

Bytes R16File(const std::vector<uint16_t>& samples, int w, int h) {
  // The layout is a four-byte signature, width and height as 32-bit little-endian numbers, then
  // the 16-bit samples, low byte first. There is no padding between rows.
  Bytes f = {'R', '1', '6', 'a'};
  for (int v : {w, h})
    for (int k = 0; k < 4; ++k)
      f.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  for (uint16_t s : samples) {
    f.push_back(static_cast<uint8_t>(s));
    f.push_back(static_cast<uint8_t>(s >> 8));
  }
  return f;
}

// A JPEG of one colour, encoded by libjpeg-turbo.
Bytes JpegFile(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error handler has to be set before jpeg_create_compress, which may already report through
  // it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null pointer and a size of 0 make the library allocate the output buffer itself and enlarge
  // it as needed. Both variables hold their final values only after jpeg_finish_compress.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row buffer is sent
  // each time because the image has one colour.
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  // The buffer belongs to the caller and jpeg_destroy_compress does not release it, so the bytes
  // are copied out first and the buffer is freed separately.
  Bytes out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override { terrain = std::make_unique<TERRAIN>(); }
  void TearDown() override {
    terrain_Release(*terrain);
    file_UnmountAll();
  }
  void Write(const std::string& name, const Bytes& bytes) { test::WriteFile(dir / name, bytes); }
  void Text(const std::string& name, const std::string& text) { test::WriteText(dir / name, text); }
  // The three outputs are fixture members and are not reset between calls, so a test that loads
  // twice sees the earlier values wherever the loader does not write.
  int Load(const char* name) { return terrain_Load(name, *terrain, detail, modified, water); }

  test::TempDir dir;
  test::InDir in_dir{dir.path};
  std::unique_ptr<TERRAIN> terrain;
  // Starts from a value the loader is not expected to produce, so a test can tell an output set to
  // 0 or 1 from one left untouched.
  int detail = -5, modified = -5, water = -5;
};

// ---- description ----

TEST_F(TerrainTest, MissingDescriptionGivesTheDefaults) {
  TERRAIN_DESC d;
  // Spoils one field first to show that the defaults are written over old contents. A missing file
  // still returns 1.
  d.sky_height = 1;
  ASSERT_EQ(terrain_LoadDesc("nothing", d), 1);
  EXPECT_EQ(d.sky_height, 1236);
  EXPECT_EQ(d.sun_slope, 60);
  EXPECT_EQ(d.horizon, 65536);
  EXPECT_EQ(d.turbidity[0], 23);
  EXPECT_EQ(d.turbidity[1], 8);
  EXPECT_EQ(d.turbidity[2], 4);
  EXPECT_EQ(static_cast<uint32_t>(d.fog_color), 0xC0C0C0C0u);
  EXPECT_EQ(d.type_count, 0);
  EXPECT_STREQ(d.color_map, "");
  EXPECT_EQ(d.water_height, 0);
}

TEST_F(TerrainTest, DescriptionValues) {
  Text("desert.trn",
       "TERRAIN_NAME \"Dry Lake\"\r\n"
       "terrain_creator kit\r\n"
       "color_map ground\r\n"
       "elev_map height.r16\r\n"
       "detail_map chars\r\n"
       "Detail_Color tiles\r\n"
       "detail_elev de\r\ndetail_shade ds\r\nchar_data cd\r\nsky_map sm\r\nsky_palette sp\r\n"
       "water_map wm\r\nwater_palette wp\r\nmoon_sun_object moon\r\nstar_field stars\r\n"
       "camouflage brown\r\n"
       "camouflage purple\r\n"
       "sky_height 2000\r\nsun_slope 45\r\n"
       "water_height -3\r\n"
       "water_opacity 0.5\r\n"
       "filter 1 2 3\r\nsaturation 7\r\ngamma x\r\n"
       "horizon 1.25\r\n"
       "turbidity 23.9 5 6\r\n"
       "scale_bits 4\r\n"
       "fog_color 255 128 0\r\nfog_level 9\r\n"
       "unknown_keyword 1 2 3\r\n"
       "type 1 2 3 GRASS\r\n"
       "type 1 2 3\r\n"
       "type 257 -1 4 mud\r\n");
  TERRAIN_DESC d;
  ASSERT_EQ(terrain_LoadDesc("desert", d), 1);
  EXPECT_STREQ(d.terrain_name, "Dry Lake");
  EXPECT_STREQ(d.terrain_creator, "kit");
  // A name without an extension gets the usual one for its keyword, such as .tga here and .txt for
  // char_data, while height.r16 keeps its own.
  EXPECT_STREQ(d.color_map, "ground.tga");
  EXPECT_STREQ(d.elev_map, "height.r16");
  EXPECT_STREQ(d.detail_map, "chars.pcx");
  EXPECT_STREQ(d.detail_color, "tiles.tga");
  EXPECT_STREQ(d.detail_elev, "de.pcx");
  EXPECT_STREQ(d.detail_shade, "ds.pcx");
  EXPECT_STREQ(d.char_data, "cd.txt");
  EXPECT_STREQ(d.sky_map, "sm.pcx");
  EXPECT_STREQ(d.sky_palette, "sp.pcx");
  EXPECT_STREQ(d.water_map, "wm.pcx");
  EXPECT_STREQ(d.water_palette, "wp.pcx");
  EXPECT_STREQ(d.moon_sun_object, "moon.3do");
  EXPECT_STREQ(d.star_field, "stars.sky");
  EXPECT_EQ(d.camouflage, 1);  // purple leaves brown
  EXPECT_EQ(d.sky_height, 2000);
  EXPECT_EQ(d.sun_slope, 45);
  // The height is stored as 32768 per unit, half the scale of the 16.16 values: horizon 1.25
  // becomes 1.25 * 65536 = 81920. terrain_Load turns the height back into whole units.
  EXPECT_EQ(d.water_height, -3 * 32768);
  EXPECT_EQ(d.water_opacity, 32768);
  EXPECT_EQ(d.filter[0], 1);
  EXPECT_EQ(d.filter[2], 3);
  EXPECT_EQ(d.saturation, 7);
  // A word that is not a number reads as 0. For turbidity, 23.9 is cut to 23 rather than rounded.
  EXPECT_EQ(d.gamma, 0);
  EXPECT_EQ(d.horizon, 81920);
  EXPECT_EQ(d.turbidity[0], 23);
  EXPECT_EQ(d.turbidity[1], 5);
  EXPECT_EQ(d.turbidity[2], 6);
  EXPECT_EQ(d.scale_bits, 4);
  EXPECT_EQ(d.fog_color, 0xFF8000);
  EXPECT_EQ(d.fog_level, 9);
  ASSERT_EQ(d.type_count, 2);  // the four-token line is ignored
  EXPECT_EQ(d.types[0].values[0], 1);
  EXPECT_EQ(d.types[0].surface, TERRAIN_SURFACE_GRASS);
  EXPECT_EQ(d.types[1].values[0], 1);  // 257 keeps its low byte
  // Type values are kept as bytes, so -1 reads back as 255. An unknown surface word such as "mud"
  // keeps the entry but gives it no surface.
  EXPECT_EQ(d.types[1].values[1], 255);
  EXPECT_EQ(d.types[1].surface, TERRAIN_SURFACE_NONE);
}

TEST_F(TerrainTest, TypeTableStopsAtItsCapacity) {
  std::string text;
  const char* words[] = {"dirt", "grass", "snow", "cement", "sand", "packed_dirt"};
  // Writes 101 lines whose first value is the line's own index, so entry 99 must hold 99. The
  // words repeat every six lines, and the first six entries must receive the surface codes 1 to 6
  // in that order.
  for (int i = 0; i < 101; ++i)
    text += "type " + std::to_string(i) + " 0 0 " + words[i % 6] + "\r\n";
  Text("many.trn", text);
  TERRAIN_DESC d;
  ASSERT_EQ(terrain_LoadDesc("many.trn", d), 1);
  EXPECT_EQ(d.type_count, TERRAIN_MAX_TYPES);
  EXPECT_EQ(d.types[99].values[0], 99);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.types[i].surface, i + 1);
}

TEST_F(TerrainTest, WaterHeightIsRestored) {
  // Each height passes through the stored form and back: -3 becomes -98304 and must return as -3.
  // Ending with 0 shows that a zero height replaces the -3 left by the load before it.
  for (int h : {12, -3, 0}) {
    Text("w.trn", "water_height " + std::to_string(h) + "\r\n");
    ASSERT_EQ(Load("w"), 1);
    EXPECT_EQ(water, h);
  }
}

// ---- loading ----

TEST_F(TerrainTest, EmptyNameLeavesEveryPlaneZeroAndUnallocated) {
  ASSERT_EQ(Load(""), 1);
  EXPECT_EQ(detail, 1);
  EXPECT_EQ(water, -5);  // not touched
  EXPECT_EQ(terrain->color, nullptr);
  EXPECT_EQ(terrain->elevation, nullptr);
  EXPECT_EQ(terrain->first_order, nullptr);
  EXPECT_EQ(terrain->char_map, nullptr);
  EXPECT_EQ(terrain->detail_tiles, nullptr);
  EXPECT_EQ(terrain->char_tiles, nullptr);
  // The accessors stand in for unallocated planes with full-size views of zeros, so readers need
  // no null check, although the raw pointers stay null.
  for (uint32_t v : terrain_ColorPlane(*terrain)) ASSERT_EQ(v, 0u);
  EXPECT_EQ(terrain_CharMap(*terrain).size(), size_t{TERRAIN_CELLS});
  EXPECT_EQ(terrain_DetailTiles(*terrain).size(), size_t{TERRAIN_TILES_CELLS});
}

TEST_F(TerrainTest, MissingDescriptionLoadsNothing) {
  ASSERT_EQ(Load("absent"), 1);
  // Unlike the empty name, which gives detail 1 and leaves water alone, a named but missing
  // description clears both. Neither case touches the modified flag.
  EXPECT_EQ(detail, 0);
  EXPECT_EQ(water, 0);
  EXPECT_EQ(modified, -5);
  EXPECT_EQ(terrain->color, nullptr);
  EXPECT_EQ(terrain->elevation, nullptr);
}

TEST_F(TerrainTest, JpegColourMapIsPreferredAndMustBe1024Square) {
  Text("t.trn", "color_map ground\r\n");
  // The TGA is blue and the JPEG red, so the pixel colour tells which file was used. The
  // description's name resolves to ground.tga, yet a JPEG of the same base name is tried first.
  Write("ground.tga", TgaFile({0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}, 2, 2));
  Write("ground.jpg", JpegFile(N, N, 250, 0, 0));
  ASSERT_EQ(Load("t"), 1);
  ASSERT_NE(terrain->color, nullptr);
  uint32_t px = terrain->color[123 * N + 456];
  // Red lies in bits 16 to 23 and blue in the low byte. The bounds are loose because JPEG does not
  // reproduce colours exactly.
  EXPECT_GT((px >> 16) & 0xFF, 230u);
  EXPECT_LT(px & 0xFF, 20u);

  // a 512 × 512 JPEG is passed over for the TGA, which fills the top-left corner
  Write("ground.jpg", JpegFile(512, 512, 250, 0, 0));
  ASSERT_EQ(Load("t"), 1);
  ASSERT_NE(terrain->color, nullptr);
  EXPECT_EQ(terrain->color[0], 0x0000FFu);
  EXPECT_EQ(terrain->color[1], 0x0000FFu);
  EXPECT_EQ(terrain->color[N], 0x0000FFu);
  EXPECT_EQ(terrain->color[2], 0u);
  EXPECT_EQ(terrain->color[2 * N], 0u);
}

TEST_F(TerrainTest, PcxColourMapGivesGreenShades) {
  Text("t.trn", "color_map ground.pcx\r\n");
  Bytes pal = Palette();
  Write("ground.pcx", PcxFile(Bytes{0, 1, 2, 3}, 2, 2, pal));
  ASSERT_EQ(Load("t"), 1);
  ASSERT_NE(terrain->color, nullptr);
  // Only the green component of each palette entry is used, moved into the green byte. Entry i has
  // its green at 3 * i + 1, so pixel 3, stored at row 1, column 1, takes pal[10] = 73.
  EXPECT_EQ(terrain->color[0], uint32_t{pal[1]} << 8);
  EXPECT_EQ(terrain->color[1], uint32_t{pal[4]} << 8);
  EXPECT_EQ(terrain->color[N + 1], uint32_t{pal[10]} << 8);
}

TEST_F(TerrainTest, ColourMapOfAnotherKindLeavesThePlaneZero) {
  Text("t.trn", "color_map ground.bmp\r\n");
  Write("ground.bmp", Bytes(100, 1));
  ASSERT_EQ(Load("t"), 1);
  EXPECT_EQ(terrain->color, nullptr);
}

TEST_F(TerrainTest, PcxElevationIsSmoothed) {
  Text("t.trn", "elev_map height\r\n");
  Bytes v(TERRAIN_CELLS, 10);
  v[500 * N + 500] = 11;
  Write("height.pcx", PcxFile(v, N, N, Palette()));
  ASSERT_EQ(Load("t"), 1);
  ASSERT_NE(terrain->elevation, nullptr);
  EXPECT_EQ(terrain->elevation[0], 2559u);  // flat 10
  // One step of height adds 79 to its own cell, 26 to each side neighbour and 17 to each diagonal
  // one, and nothing two cells away. These sum to 251, yet flat ground gives about 255.9 per step,
  // so fractions are dropped from the sum and not from each term.
  EXPECT_EQ(terrain->elevation[500 * N + 500], 2559u + 79u);
  EXPECT_EQ(terrain->elevation[500 * N + 501], 2559u + 26u);
  EXPECT_EQ(terrain->elevation[501 * N + 501], 2559u + 17u);
  EXPECT_EQ(terrain->elevation[502 * N + 500], 2559u);
}

TEST_F(TerrainTest, SmoothingValuesAndWrapAround) {
  std::vector<uint8_t> v(TERRAIN_CELLS, 255);
  std::vector<uint32_t> out(TERRAIN_CELLS);
  terrain_SmoothElevation(v, out);
  EXPECT_EQ(out[777], 65255u);
  std::fill(v.begin(), v.end(), 0);
  v[0] = 1;  // its neighbours across both edges see it
  terrain_SmoothElevation(v, out);
  EXPECT_EQ(out[0], 79u);
  // Cell (0, 0) has neighbours across both edges: column 1023 of row 0 and row 1023 of column 0
  // count as sides, and the opposite corner counts as a diagonal.
  EXPECT_EQ(out[N - 1], 26u);
  EXPECT_EQ(out[(N - 1) * N], 26u);
  EXPECT_EQ(out[(N - 1) * N + N - 1], 17u);
  EXPECT_EQ(out[2], 0u);
}

TEST_F(TerrainTest, R16ElevationIsCopied) {
  Text("t.trn", "elev_map height.r16\r\n");
  std::vector<uint16_t> s(TERRAIN_CELLS, 0x1234);
  Write("height.r16", R16File(s, N, N));
  ASSERT_EQ(Load("t"), 1);
  ASSERT_NE(terrain->elevation, nullptr);
  // Without the option only the high byte of a sample survives: 0x1234 becomes 0x1200.
  EXPECT_EQ(terrain->elevation[N * N - 1], 0x1200u);
  image_SetOption16BitBands(true);
  ASSERT_EQ(Load("t"), 1);
  // The option is set for the image code as a whole, not for this terrain, so it is switched off
  // again before other tests load images.
  image_SetOption16BitBands(false);
  EXPECT_EQ(terrain->elevation[5], 209u);
}

TEST_F(TerrainTest, FirstOrderMarksARaisedCellAndItsFourNeighbours) {
  std::vector<uint32_t> e(TERRAIN_CELLS, 0x0A00);
  // Filled with 7 so that flat ground must be written as 0, not merely left alone.
  std::vector<uint32_t> fo(TERRAIN_CELLS, 7);
  terrain_BuildFirstOrder(e, fo);
  for (uint32_t v : fo) ASSERT_EQ(v, 0u);
  e[300 * N + 0] = 0x0A01;  // column 0: column 1023 of the same row is a neighbour
  terrain_BuildFirstOrder(e, fo);
  const uint32_t E = TERRAIN_FIRST_ORDER_EDGE;
  EXPECT_EQ(fo[300 * N + 0], E);
  EXPECT_EQ(fo[300 * N + 1], E);
  // The wrap stays within the row: this is column 1023 of row 300, not the cell just before it in
  // memory, which is the end of row 299.
  EXPECT_EQ(fo[300 * N + N - 1], E);
  EXPECT_EQ(fo[299 * N + 0], E);
  EXPECT_EQ(fo[301 * N + 0], E);
  EXPECT_EQ(fo[299 * N + 1], 0u);  // diagonal
  EXPECT_EQ(fo[301 * N + N - 1], 0u);
  int marked = 0;
  for (uint32_t v : fo) marked += v != 0;
  EXPECT_EQ(marked, 5);
}

TEST_F(TerrainTest, DetailConversion) {
  struct Case {
    uint32_t in, out;
  };
  const Case cases[] = {
      {0xFFFFFFFF, 0x007F7F7F},  // opaque: half the colour, alpha 0
      {0x00FFFFFF, 0x7F000000},  // transparent: black, alpha 127
      {0x80FFFFFF, 0x40404040},  // alpha 128 gives alpha 64
      {0xFF102030, 0x00081018}, {0x00000000, 0x7F000000},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> px = {c.in};
    terrain_ConvertDetail(px);
    EXPECT_EQ(px[0], c.out) << std::hex << c.in;
  }
}

TEST_F(TerrainTest, DetailConversionOfEveryColourAndAlpha) {
  // Works out one pixel in plain arithmetic. Each byte b is widened to 15 bits as b * 257 / 2,
  // colours are multiplied by alpha, and alpha is squared and inverted. For 0x80FFFFFF, alpha
  // widens to 16448 and colour to 32767; the product gives 8223 after the shift by 16 and 64 after
  // the shift by 7.
  auto reference = [](uint32_t p) {
    uint32_t w[4], out = 0;
    for (int k = 0; k < 4; ++k) w[k] = (((p >> (8 * k)) & 0xFF) * 257) >> 1;
    for (int k = 0; k < 3; ++k) out |= (((w[k] * w[3]) >> 16) >> 7) << (8 * k);
    // The OR with 0x7F7F raises the second factor for middling alphas: 16448 becomes 32639, the
    // product shifts down to 63, and 63 XOR 127 = 64. Opaque pixels end at 0 and transparent ones
    // at 127.
    return out | (((((w[3] * (w[3] | 0x7F7F)) >> 16) >> 7) ^ 0x7F) << 24);
  };
  // every (colour byte, alpha) pair in each colour lane, and an odd count for the tail
  std::vector<uint32_t> px;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t b = 0; b < 256; ++b)
      px.push_back(a << 24 | b << 16 | (255 - b) << 8 | (b ^ 0x5A));
  // Three more pixels bring the total to 65539, which is no multiple of 2, 4 or 8, so code that
  // works in groups must also finish the remainder.
  px.push_back(0x12345678);
  px.push_back(0x80FF00FF);
  px.push_back(0xFE0102FD);
  std::vector<uint32_t> out = px;
  terrain_ConvertDetail(out);
  for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(out[i], reference(px[i])) << std::hex << px[i];
}

TEST_F(TerrainTest, DetailTilesAndCharacterTiles) {
  Text("t.trn", "detail_color tiles\r\ndetail_map chars\r\n");
  // A strip 64 wide and 128 high holds two tiles of 64 * 64 = 4096 pixels, so tile 1 begins at
  // pixel 4096. The character tiles keep the pixels as read, while the detail tiles hold the
  // converted ones.
  std::vector<uint32_t> px(64 * 128);
  for (size_t i = 0; i < px.size(); ++i) px[i] = i % 3 == 0 ? 0xFFFFFFFFu : 0x80FFFFFFu;
  Write("tiles.tga", TgaFile(px, 64, 128));
  Write("chars.pcx", PcxFile(Bytes(TERRAIN_CELLS, 3), N, N, Palette()));
  ASSERT_EQ(Load("t"), 1);
  EXPECT_EQ(detail, 1);
  ASSERT_NE(terrain->char_tiles, nullptr);
  ASSERT_NE(terrain->detail_tiles, nullptr);
  for (size_t i = 0; i < px.size(); ++i) {
    ASSERT_EQ(terrain->char_tiles[i], px[i]) << i;
    ASSERT_EQ(terrain->detail_tiles[i], i % 3 == 0 ? 0x007F7F7Fu : 0x40404040u) << i;
  }
  EXPECT_EQ(terrain->char_tiles[px.size()], 0u);
  EXPECT_EQ(terrain->detail_tiles[TERRAIN_TILES_CELLS - 1], 0u);
  EXPECT_EQ(terrain_Tile(terrain_CharTiles(*terrain), 1)[0], px[4096]);
  // Tile numbers stop at 255; a larger one gives an empty view instead of reading past the plane.
  EXPECT_TRUE(terrain_Tile(terrain_CharTiles(*terrain), 256).empty());
  EXPECT_EQ(terrain->strip_header.width, 768);
  // In a Windows bitmap header a negative height means that rows run from the top down.
  EXPECT_EQ(terrain->strip_header.height, -256);
  EXPECT_EQ(terrain->strip_header.planes, 1);
  EXPECT_EQ(terrain->strip_header.bit_count, 32);
  EXPECT_EQ(terrain->strip_header.compression, 0u);
  EXPECT_EQ(terrain->strip_header.x_pels_per_meter, 1000);
  EXPECT_EQ(terrain->strip_header.y_pels_per_meter, 1000);
}

TEST_F(TerrainTest, DetailFilesOfTheWrongKindClearTheDetailFlag) {
  struct Case {
    const char* trn;
    int detail;
  };
  Write("tiles.pcx", PcxFile(Bytes(64 * 64, 1), 64, 64, Palette()));
  Write("tiles.tga", TgaFile(std::vector<uint32_t>(64 * 64, 0xFF000000), 64, 64));
  Write("chars.pcx", PcxFile(Bytes(16, 1), 4, 4, Palette()));
  // The flag reflects the kind of file named, not whether it could be read: tiles must be a TGA
  // and the map a PCX, and naming no tile image also clears it. The small 4 by 4 map is enough for
  // the flag to stay set.
  const Case cases[] = {
      {"detail_color tiles.pcx\r\ndetail_map chars\r\n", 0},
      {"detail_color tiles\r\ndetail_map chars.tga\r\n", 0},
      {"detail_map chars\r\n", 0},
      {"detail_color tiles\r\ndetail_map chars\r\n", 1},
      {"detail_color missing\r\ndetail_map chars\r\n", 1},  // a failed read keeps the flag
  };
  for (const Case& c : cases) {
    Text("t.trn", c.trn);
    ASSERT_EQ(Load("t"), 1);
    EXPECT_EQ(detail, c.detail) << c.trn;
  }
  Text("t.trn", "detail_color tiles.pcx\r\ndetail_map chars\r\n");
  ASSERT_EQ(Load("t"), 1);
  EXPECT_EQ(terrain->detail_tiles, nullptr);
  EXPECT_EQ(terrain->char_tiles, nullptr);
}

TEST_F(TerrainTest, DamagedImagesLeaveTheirPlanesZero) {
  Text("t.trn", "color_map c.tga\r\nelev_map e.pcx\r\ndetail_map m.pcx\r\ndetail_color d.tga\r\n");
  Bytes tga = TgaFile(std::vector<uint32_t>(N * N, 1), N, N);
  // The header still promises 1024 by 1024 pixels but only half the file is there. A partial image
  // must be dropped whole, not used as far as it goes.
  tga.resize(tga.size() / 2);
  Write("c.tga", tga);
  Bytes pcx = PcxFile(Bytes(TERRAIN_CELLS, 1), N, N, Palette());
  Bytes cut(pcx.begin(), pcx.begin() + 1000);
  Write("e.pcx", cut);
  Write("m.pcx", cut);
  Write("d.tga", Bytes(5, 0));
  // Set by hand because a character map that loads clears this flag, as the next test shows. Here
  // the map is damaged, so the 1 has to survive.
  modified = 1;
  ASSERT_EQ(Load("t"), 1);
  EXPECT_EQ(terrain->color, nullptr);
  EXPECT_EQ(terrain->elevation, nullptr);
  EXPECT_EQ(terrain->first_order, nullptr);
  EXPECT_EQ(terrain->char_map, nullptr);
  EXPECT_EQ(terrain->detail_tiles, nullptr);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(detail, 1);
}

TEST_F(TerrainTest, PaintedCharacterMapIsSavedWithItsPalette) {
  Text("t.trn", "detail_map chars\r\n");
  Bytes map(TERRAIN_CELLS);
  // Values run from 0 to 39 in stretches of 1000 cells, which do not line up with the rows of
  // 1024. The painted value 200 occurs nowhere else in the map.
  for (int i = 0; i < TERRAIN_CELLS; ++i) map[i] = static_cast<uint8_t>((i / 1000) % 40);
  Bytes pal = Palette();
  Bytes original = PcxFile(map, N, N, pal);
  Write("chars.pcx", original);
  modified = 1;
  ASSERT_EQ(Load("t"), 1);
  EXPECT_EQ(modified, 0);
  ASSERT_NE(terrain->char_map, nullptr);
  EXPECT_EQ(Bytes(terrain->char_palette, terrain->char_palette + 768), pal);
  EXPECT_EQ(terrain->char_map[5000], map[5000]);

  terrain_CharMapMut(*terrain)[700 * N + 3] = 200;  // paint one cell
  map[700 * N + 3] = 200;
  ASSERT_EQ(terrain_SaveCharMap(*terrain), 1);
  Bytes saved = test::ReadFile(dir / "chars.pcx");
  // The saved file must equal a fresh encoding of the painted map with the original palette, byte
  // for byte. The palette is the last 768 bytes of the file.
  EXPECT_EQ(saved, PcxFile(map, N, N, pal));
  EXPECT_EQ(Bytes(saved.end() - 768, saved.end()), Bytes(original.end() - 768, original.end()));
  IMAGE back{};
  ASSERT_EQ(image_LoadPcx(back, "chars.pcx"), IMAGE_OK);
  EXPECT_EQ(image_Indices(back)[700 * N + 3], 200);
  image_Free(back);
  EXPECT_FALSE(fs::exists(dir / "chars.pcx.tmp"));
}

TEST_F(TerrainTest, SaveWithoutAFileNameFails) {
  ASSERT_EQ(Load(""), 1);
  // An empty terrain name leaves the description without a detail_map name, so there is no file to
  // save to and the call returns 0.
  EXPECT_EQ(terrain_SaveCharMap(*terrain), 0);
}

TEST_F(TerrainTest, ReleaseForgetsEverything) {
  Text("t.trn", "detail_map chars\r\n");
  Write("chars.pcx", PcxFile(Bytes(16, 1), 4, 4, Palette()));
  ASSERT_EQ(Load("t"), 1);
  ASSERT_NE(terrain->char_map, nullptr);
  // TearDown releases the same terrain again, so a second release has to be harmless.
  terrain_Release(*terrain);
  EXPECT_EQ(terrain->char_map, nullptr);
  EXPECT_STREQ(terrain->desc.detail_map, "");
  EXPECT_EQ(terrain->char_palette[0], 0);
  // painting allocates a zeroed map
  uint8_t* m = terrain_CharMapMut(*terrain);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m[TERRAIN_CELLS - 1], 0);
}

// ---- the sample data ----

TEST_F(TerrainTest, SampleTerrainsLoadEveryPlane) {
  const fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "terrains.pff")) GTEST_SKIP() << "no sample data";
  ASSERT_NE(file_Mount((data / "terrains.pff").string().c_str()), nullptr);
  for (const char* name : {"valley", "desert"}) {
    ASSERT_EQ(Load(name), 1) << name;
    EXPECT_EQ(detail, 1) << name;
    EXPECT_EQ(modified, 0) << name;
    EXPECT_NE(terrain->color, nullptr) << name;
    EXPECT_NE(terrain->elevation, nullptr) << name;
    EXPECT_NE(terrain->first_order, nullptr) << name;
    EXPECT_NE(terrain->char_map, nullptr) << name;
    EXPECT_NE(terrain->detail_tiles, nullptr) << name;
    EXPECT_NE(terrain->char_tiles, nullptr) << name;
    EXPECT_GT(terrain->desc.type_count, 0) << name;
    // the planes are not flat: some colour, some height, some slope
    uint32_t color_or = 0, elev_or = 0, slopes = 0;
    for (int i = 0; i < TERRAIN_CELLS; ++i) {
      // OR-ing the cells together gives a non-zero result if at least one cell has a bit set. For
      // elevation only the upper byte of the 16-bit height is tested.
      color_or |= terrain->color[i];
      elev_or |= terrain->elevation[i];
      slopes += terrain->first_order[i] != 0;
    }
    EXPECT_NE(color_or, 0u) << name;
    EXPECT_NE(elev_or & 0xFF00u, 0u) << name;
    EXPECT_GT(slopes, 0u) << name;
  }
  // Loads the valley again after the desert, so its water height must replace the one left by the
  // last pass of the loop.
  ASSERT_EQ(Load("valley"), 1);
  EXPECT_EQ(water, 40);
}

}  // namespace
