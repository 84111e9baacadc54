// The kit's writers and generators: exact bytes of each format on small inputs, the same bytes
// as the product's own archive and table builders, and mission sources expanded in the
// writer's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/jpeg.h"
#include "tools/datakit/kit.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(std::string_view s) { return {s.begin(), s.end()}; }

// Reads four bytes, lowest first. The last byte is cast before its shift because a uint8_t is
// promoted to int, and a value of 0x80 or more shifted by 24 would land in the sign bit. There is
// no bounds check, so a test asserts the size of the buffer before it relies on an offset.
uint32_t Le32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// The archive is a 20-byte header, the data of the entries back to back, then one 36-byte
// directory record per entry. With 3 and 2 bytes of data the directory starts at 25 and its second
// record at 25 + 36 = 61.
TEST(Pff, HeaderDataThenDirectory) {
  const KIT_PFF_ENTRY entries[] = {{"a.txt", B("abc"), false}, {"b.def", B("xy"), true}};
  const Bytes out = kit_BuildPff(entries);
  ASSERT_EQ(out.size(), 20u + 3 + 2 + 2 * 36);
  EXPECT_EQ(Le32(out, 0), 20u);
  EXPECT_EQ(Le32(out, 8), 2u);
  // The header holds the directory's offset: 20 + 3 + 2 = 25.
  EXPECT_EQ(Le32(out, 16), 25u);
  EXPECT_EQ(std::string(out.begin() + 20, out.begin() + 23), "abc");
  // The expected bytes come from the product's own scrambler, which works in place on a copy of
  // the data, so the test holds no scrambled bytes itself.
  Bytes scrambled = B("xy");
  scramble_PffEntry(scrambled);
  EXPECT_EQ(Bytes(out.begin() + 23, out.begin() + 25), scrambled);
  EXPECT_EQ(Le32(out, 25), 0u);       // flags
  EXPECT_EQ(Le32(out, 25 + 4), 20u);  // offset
  EXPECT_EQ(Le32(out, 25 + 8), 3u);   // size
  EXPECT_STREQ(reinterpret_cast<const char*>(&out[25 + 16]), "a.txt");
  EXPECT_EQ(Le32(out, 61), PFF_FLAG_SCRAMBLED);
  // The data of b.def follows the 3 bytes of a.txt without padding: 20 + 3 = 23.
  EXPECT_EQ(Le32(out, 61 + 4), 23u);
}

TEST(Pff, SameBytesAsTheFileLayersBuilder) {
  const KIT_PFF_ENTRY kit[] = {{"items.def", B("begin X\r\nend\r\n"), false},
                               {"sunsets.def", B("begin S\r\nend\r\n"), true},
                               {"empty", {}, false}};
  // Both builders get the same entries in the same order, as order decides offsets and directory.
  // The list covers plain, scrambled and zero-length data, so a difference in any of the three
  // shows up here.
  std::vector<PFF_SOURCE_ENTRY> product;
  for (const KIT_PFF_ENTRY& e : kit) product.push_back({e.name, e.data, e.scrambled});
  EXPECT_EQ(kit_BuildPff(kit), file_BuildArchive(product));
}

TEST(TextSource, SectionsKeysEscapesAndQuotes) {
  std::vector<KIT_TEXT_SECTION> s;
  std::string error;
  // In these literals \n ends a source line, while \\n is a backslash and an n that the parser
  // itself turns into a line break. The input also mixes both line ends and has a comment and an
  // empty line, which add no keys.
  ASSERT_TRUE(
      kit_ParseTextSource("// note\n[Dialog Message]\nOK = OK\r\n\nBAD = Line %i:\\n%s\n"
                          "[Trigger Logic]\nAND = \" and\"\nQ = a \\\"b\\\" \\\\ c\n",
                          s, error))
      << error;
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].name, "Dialog Message");
  ASSERT_EQ(s[0].keys.size(), 2u);
  EXPECT_EQ(s[0].keys[1].key, "BAD");
  EXPECT_EQ(s[0].keys[1].text, "Line %i:\n%s");
  // Quotes keep the leading blank; without them the blank after the equals sign is dropped, as in
  // the text of BAD.
  EXPECT_EQ(s[1].keys[0].text, " and");
  EXPECT_EQ(s[1].keys[1].text, "a \"b\" \\ c");
}

// Line numbers count from 1 and include section lines. The twice-used key is found without regard
// to case: k repeats K, and the message names it as spelled the second time.
TEST(TextSource, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"KEY = text\n", "line 1: key before the first section"},
      {"[A]\nno equals sign\n", "line 2: no '=' in the line"},
      {"[A]\n[B\n", "line 2: bad section line"},
      {"[A]\nK = x\nk = y\n", "line 3: key k twice in section A"},
      {"[A]\nK = bad \\q escape\n", "line 2: bad key or text"},
  };
  for (const auto& [source, message] : cases) {
    std::vector<KIT_TEXT_SECTION> s;
    std::string error;
    EXPECT_FALSE(kit_ParseTextSource(source, s, error)) << source;
    EXPECT_EQ(error, message) << source;
  }
}

TEST(TextTable, SameBytesAsTheTableBuilder) {
  const std::vector<KIT_TEXT_SECTION> kit = {
      {"A", {{"ONE", "first"}, {"TWO", "second"}, {"THREE", "third"}}},
      {"B", {{"X", "ex"}, {"Y", ""}}},
      {"Empty", {}}};
  std::vector<TEXT_SOURCE_SECTION> product;
  uint16_t n = 0;
  // The kit's sections carry no entry numbers, so the test gives the product's builder the numbers
  // the kit must use by itself. They run on across sections: ONE, TWO, THREE are 0 to 2, X is 3
  // and Y is 4. Restarting at each section would break the byte comparison.
  for (const KIT_TEXT_SECTION& s : kit) {
    product.push_back({s.name, {}});
    for (const KIT_TEXT_KEY& k : s.keys) product.back().keys.push_back({k.key, k.text, n++});
  }
  const Bytes bytes = kit_BuildTextTable(kit);
  EXPECT_EQ(bytes, table_Build(product));
  TEXT_TABLE_PTR t = table_FromBytes(bytes);
  ASSERT_NE(t, nullptr);
  // The lookup ignores case, so b and x find section B and key X, whose number is 3 after the
  // three keys of A.
  const TEXT_ENTRY* e = table_Find(t.get(), "b", "x");
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "ex");
  EXPECT_EQ(e->number, 3);
}

TEST(Tga, TrueColourBottomUp) {
  // Pixels are 0xAARRGGBB with the top row first, so the last two values form the bottom row.
  KIT_IMAGE32 img{2, 2, {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u}};
  const Bytes rgb = kit_BuildTga(img, KIT_TGA_RGB24);
  // Type 2 is uncompressed true colour. Width and height are 16-bit values at offsets 12 and 14,
  // followed by 24 bits per pixel and a descriptor of 0, which means no alpha bits and a
  // bottom-left origin.
  const Bytes expected_head = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
  ASSERT_EQ(rgb.size(), 18u + 12);
  EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 18), expected_head);
  // bottom row first, pixels blue, green, red
  EXPECT_EQ(Bytes(rgb.begin() + 18, rgb.end()),
            (Bytes{0xCC, 0xBB, 0xAA, 0x00, 0xFF, 0xEE, 0x44, 0x33, 0x22, 0x88, 0x77, 0x66}));
  const Bytes rgba = kit_BuildTga(img, KIT_TGA_RGBA32);
  EXPECT_EQ(rgba[16], 32);
  // The low four bits of the descriptor give the number of alpha bits, here 8. The origin bits
  // stay clear, so the rows still run from the bottom up.
  EXPECT_EQ(rgba[17], 8);
  EXPECT_EQ(Bytes(rgba.begin() + 18, rgba.begin() + 22), (Bytes{0xCC, 0xBB, 0xAA, 0x99}));
}

TEST(Tga, RunLengthPacketsStayInTheirRow) {
  // Three equal pixels and a single one. A packet's low seven bits hold its count less one and the
  // top bit marks a run: 0x82 is a run of 3 with one stored pixel, 0x00 is one literal pixel.
  KIT_IMAGE32 img{4, 1, {0x010203u, 0x010203u, 0x010203u, 0x0A0B0Cu}};
  const Bytes out = kit_BuildTga(img, KIT_TGA_RLE24);
  EXPECT_EQ(out[2], 10);
  EXPECT_EQ(Bytes(out.begin() + 18, out.end()),
            (Bytes{0x82, 0x03, 0x02, 0x01, 0x00, 0x0C, 0x0B, 0x0A}));
  // The other order: a literal pixel first, then two equal ones. Two equal pixels already become a
  // run, 0x81, and must not be drawn into the literal packet before them.
  KIT_IMAGE32 raw{3, 1, {1, 2, 2}};
  const Bytes r = kit_BuildTga(raw, KIT_TGA_RLE24);
  EXPECT_EQ(Bytes(r.begin() + 18, r.end()),
            (Bytes{0x00, 0x01, 0x00, 0x00, 0x81, 0x02, 0x00, 0x00}));
}

// After the four signature bytes come width and height as 32-bit values and then the 16-bit
// samples, all with the low byte first: 0x1234 is stored as 0x34, 0x12.
TEST(R16, SignatureSizeSamples) {
  const uint16_t samples[] = {0x1234, 0xFFFF};
  EXPECT_EQ(kit_BuildR16(samples, 2, 1),
            (Bytes{'R', '1', '6', 'a', 2, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF}));
}

TEST(Pcx, HeaderRunsPaddingAndPalette) {
  // The value 0xC8 is chosen because its two top bits are set, which is how the format marks a run
  // count.
  const uint8_t pixels[] = {5, 5, 5, 0xC8, 7, 7, 7, 7, 7};  // 3 x 3: odd width pads to 4
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[size_t(i)] = static_cast<uint8_t>(i);
  const Bytes out = kit_BuildPcx(pixels, 3, 3, palette);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], 8);
  // The header stores the last coordinate, not the size, so a width of 3 gives 2. Bytes per line
  // is the padded width, 4.
  EXPECT_EQ(Le16(out, 8), 2);   // xmax
  EXPECT_EQ(Le16(out, 10), 2);  // ymax
  EXPECT_EQ(out[65], 1);        // planes
  EXPECT_EQ(Le16(out, 66), 4);  // bytes per line
  EXPECT_EQ(Le16(out, 68), 1);
  // rows: 5 5 5 0 | C8 7 7 0 | 7 7 7 0
  EXPECT_EQ(Bytes(out.begin() + 128, out.end() - 769),
            (Bytes{0xC3, 5, 0, 0xC1, 0xC8, 0xC2, 7, 0, 0xC3, 7, 0}));
  // The palette is found from the end of the file: a marker byte of 12, then 256 colours of 3
  // bytes, 769 bytes together.
  EXPECT_EQ(out[out.size() - 769], 12);
  EXPECT_EQ(Bytes(out.end() - 768, out.end()), palette);
}

TEST(Jpeg, BaselineJfifThatTheDecoderReads) {
  // Red grows with x and green with y while blue is constant, so swapped axes or channels would
  // show in the decoded picture. The largest values, 47 * 5 = 235 and 31 * 7 = 217, still fit a
  // byte.
  KIT_IMAGE32 img;
  img.width = 48;
  img.height = 32;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.pixels.push_back(static_cast<uint32_t>(x * 5) << 16 | static_cast<uint32_t>(y * 7) << 8 |
                           0x40);
  const Bytes jpg = kit_BuildJpeg(img, 95, 2);
  ASSERT_GT(jpg.size(), 20u);
  EXPECT_EQ(Bytes(jpg.begin(), jpg.begin() + 4), (Bytes{0xFF, 0xD8, 0xFF, 0xE0}));
  // The identifier follows the two markers and the 2-byte segment length, hence offset 6. It ends
  // in a zero byte, and the 1 after it is the major version.
  EXPECT_EQ(std::memcmp(&jpg[6], "JFIF\0\1", 6), 0);
  bool sof0 = false, dri = false, progressive = false;
  // Scanning every byte works for the picture data as well: there 0xFF is followed by 0x00 or a
  // restart marker, never by 0xC0 (baseline frame), 0xC2 (progressive frame) or 0xDD (restart
  // interval).
  for (size_t i = 0; i + 1 < jpg.size(); ++i) {
    if (jpg[i] != 0xFF) continue;
    sof0 |= jpg[i + 1] == 0xC0;
    progressive |= jpg[i + 1] == 0xC2;
    dri |= jpg[i + 1] == 0xDD;
  }
  EXPECT_TRUE(sof0);
  EXPECT_TRUE(dri);
  EXPECT_FALSE(progressive);
  int w = 0, h = 0;
  ASSERT_TRUE(jpeg_GetSize(jpg, &w, &h));
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 32);
  std::vector<uint32_t> out(48 * 32);
  ASSERT_TRUE(jpeg_Decode(jpg, 48, 32, out));
  // The step of 37 shares no factor with the width of 48, so the samples move through different
  // columns. JPEG is lossy, hence a tolerance of 12 for each channel instead of equality.
  for (size_t i = 0; i < out.size(); i += 37)
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>(out[i] >> shift & 0xFF),
                  static_cast<int>(img.pixels[i] >> shift & 0xFF), 12);
}

TEST(Model3di, HeaderMeshHeaderAndArrays) {
  KIT_MODEL m;
  m.name = "crate";
  KIT_MESH mesh;
  mesh.absolute = true;
  KIT_PART root;
  // The coordinates include negative ones, and every value differs enough to show a wrong axis or
  // a lost sign. Triangle corners index the vertices of their own part, so the lid's triangle also
  // says 0, 1, 2.
  root.vertices = {{300, -200, 0}, {0, 400, 0}, {-300, 0, 256}};
  root.triangles = {{{0, 1, 2}, 0x8}};
  KIT_PART lid;
  lid.pz = 256;
  lid.vertices = {{10, 10, 300}, {20, 10, 300}, {10, 20, 300}};
  lid.triangles = {{{0, 1, 2}, 0}};
  mesh.parts = {root, lid};
  m.meshes = {mesh};
  const Bytes out = kit_Build3di(m);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 3), "3DI");
  EXPECT_GE(out[3], 10);
  EXPECT_STREQ(reinterpret_cast<const char*>(&out[4]), "crate");
  EXPECT_EQ(Le32(out, 20), 1u);
  // The vertex (0, 400, 0) decides this: (-300, 0, 256) is about 394 away and (300, -200, 0) about
  // 361. The header holds the distance times 256.
  EXPECT_EQ(Le32(out, 100), 400u << 8);  // the largest distance from the centre
  EXPECT_EQ(Le32(out, 120), 2u);
  // The texture count comes after a 160-byte header and two 20-byte records. One 80-byte texture
  // record follows it, then the mesh header.
  const size_t textures = 160 + 2 * 20;
  EXPECT_EQ(Le32(out, textures), 1u);
  const size_t mesh_at = textures + 4 + 80;
  EXPECT_EQ(Le32(out, mesh_at + 16), 1u);  // absolute vertices
  const uint32_t size = Le32(out, mesh_at + 20);
  EXPECT_EQ(Le32(out, mesh_at + 128), 6u);  // vertices
  EXPECT_EQ(Le32(out, mesh_at + 144), 2u);  // triangles
  EXPECT_EQ(Le32(out, mesh_at + 160), 2u);  // parts
  // Adds up each array as its count times its record size. Counts this test does not predict are
  // read from the mesh header, so the size field is checked against the header's own counts, and
  // the file length against the size field.
  const uint32_t counted = 6 * 8 + Le32(out, mesh_at + 136) * 8 + 2 * 80 +
                           Le32(out, mesh_at + 152) * 12 + 2 * 120 + Le32(out, mesh_at + 168) * 12 +
                           Le32(out, mesh_at + 184) * 8 + Le32(out, mesh_at + 192) * 80 +
                           Le32(out, mesh_at + 176) * 128;
  EXPECT_EQ(size, counted);
  EXPECT_EQ(out.size(), mesh_at + 232 + size);
  const size_t data = mesh_at + 232;
  EXPECT_EQ(static_cast<int16_t>(Le16(out, data)), 300);  // absolute, as stored
  EXPECT_EQ(static_cast<int16_t>(Le16(out, data + 2)), -200);
  // The lid's vertices follow the root's three, at 8 bytes each; the last two bytes of a vertex
  // name its part.
  EXPECT_EQ(Le16(out, data + 3 * 8 + 6), 1u);  // part index of the lid's first vertex
  const size_t tris = data + 6 * 8 + Le32(out, mesh_at + 136) * 8;
  EXPECT_EQ(Le16(out, tris), 0x8u);
  EXPECT_EQ(Le16(out, tris + 28), 0u);
  EXPECT_EQ(Le16(out, tris + 30), 1u);
  EXPECT_EQ(Le16(out, tris + 32), 2u);
  const size_t parts = tris + 2 * 80 + Le32(out, mesh_at + 152) * 12;
  EXPECT_EQ(Le32(out, parts + 4), 3u);
  EXPECT_EQ(Le32(out, parts + 12), 1u);
  // The second part record starts 120 bytes after the first.
  EXPECT_EQ(Le32(out, parts + 120 + 68), 256u * 256);  // lid position z in 1/256 units
}

TEST(Model3di, RelativeVerticesAreStoredAgainstThePartPosition) {
  KIT_MODEL m{"pole", {}};
  KIT_MESH mesh;
  KIT_PART p;
  p.pz = 100;
  p.vertices = {{5, 6, 150}, {0, 0, 100}, {1, 0, 100}};
  p.triangles = {{{0, 1, 2}, 0}};
  mesh.parts = {p};
  m.meshes = {mesh};
  const Bytes out = kit_Build3di(m);
  // The same offsets as above: header, two 20-byte records, texture count with one texture (4 +
  // 80), then the 232-byte mesh header.
  const size_t data = 160 + 40 + 84 + 232;
  EXPECT_EQ(Le32(out, 160 + 40 + 84 + 16), 0u);
  // 150 - 100 = 50: without the absolute flag the part's pz is taken off each z before storing.
  EXPECT_EQ(Le16(out, data + 4), 50u);
}

TEST(Models, EveryShapeBuildsAndUnknownShapesFail) {
  for (const char* shape :
       {"tank",   "apc",      "car",   "jeep",   "truck",    "heli",  "boat",   "house",
        "barn",   "church",   "flat",  "bunker", "hangar",   "tower", "mast",   "pine",
        "tree",   "palm",     "bush",  "rock",   "fence",    "wall",  "gate",   "crate",
        "barrel", "fueltank", "pole",  "silo",   "sandbags", "tent",  "gun",    "mortar",
        "camera", "light",    "wreck", "sign",   "flag",     "fire",  "person", "marker"}) {
    KIT_MODEL m;
    ASSERT_TRUE(kit_MakeModel("m", shape, 5, 3, 2, false, m)) << shape;
    ASSERT_EQ(m.meshes.size(), 2u);
    // Corners index within their own part, so each is checked against that part's vertex count and
    // not the whole mesh.
    for (const KIT_PART& p : m.meshes[0].parts)
      for (const KIT_TRIANGLE& t : p.triangles)
        for (int v : t.v) ASSERT_LT(v, static_cast<int>(p.vertices.size())) << shape;
  }
  KIT_MODEL m;
  EXPECT_FALSE(kit_MakeModel("m", "spaceship", 5, 3, 2, false, m));
}

TEST(Catalogue, TypesKindsFlagsAndPlaceability) {
  // The three blocks mix line ends and indentation. Ids lose their base of 100000, so 101001
  // becomes 1001, and the two attrib lines of Jeep are merged into one mask instead of the second
  // replacing the first.
  const std::vector<KIT_TYPE> t = kit_ReadCatalogue(
      "// note\r\nbegin NONE\r\n  id 100000\r\n  attrib: NoTool\r\nend\r\n"
      "begin Jeep\n  id 101001\n  type VEHICLE\n  attrib: good\n  attrib: evil S&D\nend\n"
      "begin Odd\n id 102000\n type prop\nend\n");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FALSE(t[0].placeable);
  EXPECT_EQ(t[1].id, 1001);
  EXPECT_EQ(t[1].kind, 1);
  EXPECT_EQ(t[1].attrib, 0x1003);
  EXPECT_TRUE(t[1].placeable);
  EXPECT_EQ(t[2].kind, 0);
  EXPECT_FALSE(t[2].placeable);
}

TEST(Missions, SourceExpandsInTheWritersLayout) {
  const std::vector<KIT_TYPE> types = {{"WAYPOINT", 6005, 4, 0, true},
                                       {"RANGER", 3001, 3, 1, true}};
  // Each * is filled in with a count taken after expansion: one @item and a @line of two points
  // make 3 items. @line spaces its points from start to end inclusive, and +0 numbers them from 0.
  // Coordinates are multiplied by 256, so 10 becomes 2560.
  const char* source =
      "# a note\n"
      "begin general_information\n"
      "  num_items *\n"
      "  num_events *\n"
      "end general_information\n"
      "\n"
      "@brief one\n"
      "@brief two\n"
      "begin event 0\n"
      "end event\n"
      "\n"
      "@item RANGER 1 2 90 group_id=3 edistance_max=0 blink_group_a=2\n"
      "@line WAYPOINT 2 0 0 10 0 waypoint_id=1 wpnumber=+0 facing=0\n"
      "begin wind 1\n"
      "end wind\n";
  std::string out, error;
  ASSERT_TRUE(kit_MakeMission(source, types, out, error)) << error;
  // The first line is fixed text, so the output repeats from run to run. The two @brief lines
  // become one briefing joined by a bar. A wpnumber or facing of 0 is left out, but edistances is
  // written as a pair even when its second value is 0.
  const std::string expected =
      "// mission metafile, saved on 12/22/2026, 9: 5\r\n\r\n\r\n"
      "begin general_information\r\n  num_items 3\r\n  num_events 1\r\nend general_information\r\n"
      "\r\n"
      "begin briefing\r\n\r\n  brief \"one|two\"\r\nendbriefing\r\n\r\n"
      "begin event 0\r\nend event\r\n\r\n"
      "begin item 0\r\n  type_id 3001\r\n  name \"RANGER\"\r\n  id 1\r\n  position 256 512 0\r\n"
      "  facing 90 0\r\n  team 1\r\n  group_id 3\r\n  wpdistance 4\r\n  fov 180\r\n"
      "  obliqueness 15\r\n  waccuracy2 100\r\n  perception2 100\r\n  perfectionist2 100\r\n"
      "  movetimer 3\r\n  crouchtimer 3\r\n  shoottimer 5\r\n  attention 30\r\n"
      "  advancetimer 10\r\n  edistances 16 0\r\n blink_group_a 2\r\nend item\r\n\r\n"
      "begin item 1\r\n  type_id 6005\r\n  name \"WAYPOINT\"\r\n  id 2\r\n  position 0 0 0\r\n"
      "  waypoint_id 1\r\n  wpdistance 4\r\n  fov 180\r\n  obliqueness 15\r\n"
      "  waccuracy2 100\r\n  perception2 100\r\n  perfectionist2 100\r\n  crouchtimer 3\r\n"
      "  shoottimer 5\r\n  attention 30\r\n  advancetimer 10\r\n  edistances 16 1024\r\n"
      "end item\r\n\r\n"
      "begin item 2\r\n  type_id 6005\r\n  name \"WAYPOINT\"\r\n  id 3\r\n"
      "  position 2560 0 0\r\n  waypoint_id 1\r\n  wpnumber 1\r\n  wpdistance 4\r\n"
      "  fov 180\r\n  obliqueness 15\r\n  waccuracy2 100\r\n  perception2 100\r\n"
      "  perfectionist2 100\r\n  crouchtimer 3\r\n  shoottimer 5\r\n  attention 30\r\n"
      "  advancetimer 10\r\n  edistances 16 1024\r\nend item\r\n\r\n"
      "begin wind 1\r\nend wind\r\n";
  EXPECT_EQ(out, expected);
}

TEST(Missions, BadDirectivesAreNamed) {
  const std::vector<KIT_TYPE> types = {{"RANGER", 3001, 3, 1, true}};
  // The second source starts with an empty line to show that such lines count towards the number
  // in the message.
  const std::pair<const char*, const char*> cases[] = {
      {"@item NOBODY 1 2\n", "line 1: type NOBODY is not in the catalogue"},
      {"\n@item RANGER 1 2 0 colour=3\n", "line 2: unknown item field colour"},
      {"@scatter RANGER 3 0 0\n", "line 1: bad directive"},
      {"@item RANGER 1 2 0 oops\n", "line 1: expected field=value, got oops"},
  };
  for (const auto& [source, message] : cases) {
    std::string out, error;
    EXPECT_FALSE(kit_MakeMission(source, types, out, error)) << source;
    EXPECT_EQ(error, message);
  }
}

TEST(Files, LineEndsBecomeCrLf) {
  EXPECT_EQ(kit_ToCrLf("a\nb\r\nc"), "a\r\nb\r\nc");
  EXPECT_EQ(kit_ToCrLf("\n\n"), "\r\n\r\n");
  // A carriage return is added only before a line feed that lacks one, so existing pairs are not
  // doubled and a lone carriage return stays as it is.
  EXPECT_EQ(kit_ToCrLf("x\ry"), "x\ry");
}

}  // namespace
