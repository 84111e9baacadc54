// render_test.cpp -- the map renderer on exact pixels: line clipping and stepping, the terrain
// fill in every display mode with water and detail, reference squares and grid, item symbols,
// cones, circle markers, model outlines, colours, selection and tool preview, waypoint lines,
// area triggers, culling against the image's own size, tall images, and presenting.
#include "mapview/render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/parallel.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/image.h"
#include "gamedata/items.h"
#include "gamedata/model.h"
#include "mapview/colors.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/door.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "mission/sight.h"
#include "missionfiles/metaread.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint32_t kBlack = 0;

int CountNot(const MAP_IMAGE& img, uint32_t background) {
  int n = 0;
  for (uint32_t p : img.pixels) n += p != background;
  return n;
}

// ==== colours ====

TEST(Colors, TableAndLookups) {
  const uint32_t expected[23] = {0xFF8F00, 0x000000, 0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF,
                                 0x8F8F8F, 0xDCDCDC, 0x8F008F, 0x00FFFF, 0xBB7106, 0x009186,
                                 0xB2006A, 0xF4AC35, 0x008F8F, 0x8F0000, 0xFFFFFF, 0x8F8FFF,
                                 0xFF008F, 0xFF00FF, 0x00008F, 0x008F00, 0xA07B00};
  const char* names[23] = {"ORANGE", "BLACK",   "YELLOW",   "RED",       "GREEN",     "BLUE",
                           "GRAY",   "LTGRAY",  "PURPLE",   "CYAN",      "BROWN",     "AQUA",
                           "INDIGO", "TAN",     "TEAL",     "DARKRED",   "WHITE",     "VIOLET",
                           "PINK",   "MAGENTA", "DARKBLUE", "DARKGREEN", "DARKYELLOW"};
  ASSERT_EQ(color_Table().size(), 23u);
  for (int i = 0; i < 23; ++i) {
    EXPECT_EQ(color_ByIndex(i), expected[i]) << i;
    EXPECT_STREQ(color_Table()[i].name, names[i]);
    EXPECT_EQ(color_IndexByName(names[i]), i);
  }
  EXPECT_EQ(color_ByIndex(23), 0xFFFFFFu);
  EXPECT_EQ(color_ByIndex(-1), 0xFFFFFFu);
  EXPECT_EQ(color_IndexByName("teal"), 14);
  EXPECT_EQ(color_IndexByName("DarkYellow"), 22);
  EXPECT_EQ(color_IndexByName("mauve"), 0);
  EXPECT_EQ(color_IndexByName(""), 0);
  EXPECT_EQ(color_IndexByName(nullptr), 0);
}

TEST(Colors, NewMissionLayerColoursNameTheTable) {
  const char* names[17] = {"WHITE",  "YELLOW",   "RED",       "ORANGE", "GREEN", "CYAN",
                           "VIOLET", "PINK",     "MAGENTA",   "BLUE",   "GRAY",  "DARKRED",
                           "PURPLE", "DARKBLUE", "DARKGREEN", "TEAL",   "BLACK"};
  std::unique_ptr<MISSION> page = testing_NewRecord();
  ASSERT_TRUE(page);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(page->layers[i].color, color_IndexByName(names[i])) << i;
  EXPECT_EQ(page->layers[17].color, 0);
}

// ==== lines ====

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(map_InitImage(img, 32, 16)); }
  std::vector<std::pair<int, int>> Lit() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (map_Pixel(img, x, y) != kBlack) out.emplace_back(x, y);
    return out;
  }
  MAP_IMAGE img;
};

using PIXELS = std::vector<std::pair<int, int>>;

TEST_F(LineTest, ClippedAtTheLeftEdge) {
  map_DrawScreenLine(img, -10, 5, 10, 5, 0xFF);
  PIXELS want;
  for (int x = 0; x <= 10; ++x) want.emplace_back(x, 5);
  EXPECT_EQ(Lit(), want);
}

TEST_F(LineTest, NothingWhenBothEndsLieBeyondOneEdge) {
  map_DrawScreenLine(img, -10, 5, -1, 9, 0xFF);
  map_DrawScreenLine(img, 32, 0, 90, 15, 0xFF);
  map_DrawScreenLine(img, 0, -1, 31, -7, 0xFF);
  map_DrawScreenLine(img, 3, 16, 9, 40, 0xFF);
  // Beyond the bottom only after the first clip: (-20, 30) - (40, 18) crosses x = 0 at y 26.
  map_DrawScreenLine(img, -20, 30, 40, 18, 0xFF);
  // Ends that coincide (also after clipping) draw nothing.
  map_DrawScreenLine(img, 4, 4, 4, 4, 0xFF);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(LineTest, StepsAlongTheLongerAxisFromTheCentreOfThePixel) {
  map_DrawScreenLine(img, 4, 2, 0, 0, 0xFF);  // drawn from the left end
  EXPECT_EQ(Lit(), (PIXELS{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  std::fill(img.pixels.begin(), img.pixels.end(), 0);
  map_DrawScreenLine(img, 1, 0, 0, 3, 0xFF);  // steep: x steps by -1/3 from 1.5
  EXPECT_EQ(Lit(), (PIXELS{{1, 0}, {1, 1}, {0, 2}, {0, 3}}));
  std::fill(img.pixels.begin(), img.pixels.end(), 0);
  map_DrawScreenLine(img, 2, 2, 5, 5, 0xFF);  // |dy| == |dx|: steps y
  EXPECT_EQ(Lit(), (PIXELS{{2, 2}, {3, 3}, {4, 4}, {5, 5}}));
}

TEST_F(LineTest, ClipsBothAxesByIntegerInterpolation) {
  // (-8, -4) - (40, 20): the x clip moves the first end to (0, 0), then the second end to
  // x 31 on the line from the clipped first end: y = 20 + (-20 * -9) / -40 = 16; the y clip then
  // takes it to y 15: x = 31 + (-31 * -1) / -16 = 30.
  map_DrawScreenLine(img, -8, -4, 40, 20, 0xFF);
  PIXELS lit = Lit();
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(lit.front(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(lit.back(), (std::pair<int, int>{30, 15}));
  EXPECT_EQ(lit.size(), 31u);
  std::fill(img.pixels.begin(), img.pixels.end(), 0);
  // Vertical clip: (10, -100) - (10, 100) is column 10, rows 0 ... 15.
  map_DrawScreenLine(img, 10, -100, 10, 100, 0xFF);
  PIXELS want;
  for (int y = 0; y < 16; ++y) want.emplace_back(10, y);
  EXPECT_EQ(Lit(), want);
  std::fill(img.pixels.begin(), img.pixels.end(), 0);
  // Far ends (as far points project) are clipped without overflow.
  map_DrawScreenLine(img, -(1 << 30), 7, 1 << 30, 7, 0xFF);
  EXPECT_EQ(Lit().size(), 32u);
}

TEST_F(LineTest, WorldLinesProjectWithTheSnapshot) {
  view_Init();
  view_State().zoom = 0.0625f;
  view_BeginFrame(32, 16);  // centre pixel (16, 8)
  map_DrawLine(img, -160, 0, 160, 0, 0xABCDEF);
  PIXELS want;
  for (int x = 6; x <= 26; ++x) want.emplace_back(x, 8);
  EXPECT_EQ(Lit(), want);
  EXPECT_EQ(map_Pixel(img, 6, 8), 0xABCDEFu);
}

// ==== terrain fill ====

// Lines drawn band by band, with bands of any height, write exactly the pixels of the line drawn
// whole (steep, flat, clipped at every edge, neighbouring ends).
TEST_F(LineTest, BandsTogetherDrawTheWholeLine) {
  const int lines[][4] = {{-10, 5, 40, 9}, {3, -20, 9, 40}, {0, 0, 31, 15},   {31, 1, 0, 14},
                          {5, 5, 6, 6},    {7, 3, 8, 3},    {-5, -5, 50, 30}, {20, 15, 2, 0}};
  for (const auto& l : lines) {
    MAP_IMAGE whole;
    ASSERT_TRUE(map_InitImage(whole, 32, 16));
    map_DrawScreenLine(whole, l[0], l[1], l[2], l[3], 0xFF);
    for (int rows = 1; rows <= 16; ++rows) {
      std::fill(img.pixels.begin(), img.pixels.end(), 0);
      for (int top = 0; top < img.height; top += rows)
        map_DrawBandLine(MAP_BAND{&img, top, std::min(top + rows, img.height)}, l[0], l[1], l[2],
                         l[3], 0xFF);
      EXPECT_EQ(img.pixels, whole.pixels)
          << l[0] << "," << l[1] << " - " << l[2] << "," << l[3] << " in bands of " << rows;
    }
  }
}

struct PLANES {
  std::vector<uint32_t> color, elevation, first_order, tiles;
  std::vector<uint8_t> chars;
  MAP_TERRAIN_SOURCE Source(int detail, int water) const {
    MAP_TERRAIN_SOURCE s;
    s.color = color.data();
    s.elevation = elevation.data();
    s.first_order = first_order.data();
    s.characters = chars.data();
    s.detail_tiles = tiles.data();
    s.terrain_detail = detail;
    s.water_level = water;
    return s;
  }
};

PLANES RandomPlanes(uint32_t seed) {
  std::mt19937 rng(seed);
  PLANES p;
  p.color.resize(1024 * 1024);
  p.elevation.resize(1024 * 1024);
  p.first_order.resize(1024 * 1024);
  p.chars.resize(1024 * 1024);
  p.tiles.resize(256 * 64 * 64);
  for (auto& v : p.color) v = rng() & 0xFFFFFF;
  for (auto& v : p.elevation) v = rng() & 0xFFFF;
  for (auto& v : p.first_order) v = (rng() & 1) ? 0x404040 : 0;
  for (auto& v : p.chars) v = static_cast<uint8_t>(rng());
  for (auto& v : p.tiles) v = rng() & 0x7F7F7F7F;
  return p;
}

// The terrain fill written out pixel by pixel, as plainly as possible.
uint32_t ReferencePixel(const PLANES& p, const MAP_VIEW& v, const VIEW_TRANSFORM& t, int c, int r,
                        int detail_flag, int water_level) {
  int64_t step = static_cast<int64_t>(256.0 / static_cast<double>(t.zoom));
  int64_t x_start = static_cast<int64_t>(t.center[0] * 256.0f) - step * t.half_width;
  int64_t y_start = static_cast<int64_t>(t.center[1] * -256.0f) - step * t.half_height;
  int64_t xf = x_start + c * step, yf = y_start + r * step;
  int col = static_cast<int>((xf >> 16) & 1023), row = static_cast<int>((yf >> 16) & 1023);
  size_t cell = static_cast<size_t>(row) * 1024 + col;
  uint32_t w = (v.flags & VIEW_SHOW_WATER) ? (static_cast<uint32_t>(water_level) & 0xFF) : 0;
  bool wet = w != 0 && ((p.elevation[cell] >> 8) & 0xFF) <= w;
  switch (v.terrain_view) {
    case 1: {
      uint32_t e = p.elevation[cell];
      return wet ? ((e >> 7) & 0x1010FF) : (e & 0xFFFFFF00);
    }
    case 2: return wet ? map_WaterTint(p.first_order[cell]) : p.first_order[cell];
    default: {
      uint32_t px = p.color[cell];
      if (step < 65536 && (v.flags & VIEW_SHOW_DETAIL) && detail_flag == 1) {
        int tr = static_cast<int>((yf >> 10) & 63), tc = static_cast<int>((xf >> 10) & 63);
        px = map_DetailBlend(px, p.tiles[p.chars[cell] * 4096 + tr * 64 + tc]);
      }
      return wet ? map_WaterTint(px) : px;
    }
  }
}

class TerrainFillTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { planes = new PLANES(RandomPlanes(7)); }
  static void TearDownTestSuite() { delete planes; }
  void SetUp() override {
    view_Init();
    view_ApplyWindowDefaults();
  }
  void Fill(int w, int h, int detail = 1, int water = 0) {
    ASSERT_TRUE(map_InitImage(img, w, h));
    view_BeginFrame(w, h);
    map_FillTerrain(img, planes->Source(detail, water));
  }
  void ExpectReference(int detail, int water) {
    for (int r = 0; r < img.height; ++r)
      for (int c = 0; c < img.width; ++c)
        ASSERT_EQ(map_Pixel(img, c, r),
                  ReferencePixel(*planes, view_State(), view_Transform(), c, r, detail, water))
            << "pixel " << c << ", " << r;
  }
  static PLANES* planes;
  MAP_IMAGE img;
  MAP_VIEW& v = view_State();
};
PLANES* TerrainFillTest::planes = nullptr;

TEST_F(TerrainFillTest, OneCellPerPixelWalksThePlaneRows) {
  v.zoom = 1.0f / 256;  // step 65536: one cell per pixel
  v.center_x = 10 * 256 + 128;
  v.center_y = -5 * 256;
  v.flags &= ~VIEW_SHOW_WATER;
  Fill(64, 32);
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 64; ++c) {
      int col = (c - 32 + 10) & 1023, row = (r - 16 + 5) & 1023;
      ASSERT_EQ(map_Pixel(img, c, r), planes->color[row * 1024 + col]) << c << "," << r;
    }
}

TEST_F(TerrainFillTest, Zoom512ShowsOneCellEverywhere) {
  v.zoom = 512.0f;
  v.center_x = 3 * 256 + 17;
  v.center_y = -(9 * 256 + 3);
  v.flags &= ~(VIEW_SHOW_WATER | VIEW_SHOW_DETAIL);
  Fill(40, 20);
  const uint32_t want = planes->color[9 * 1024 + 3];
  for (uint32_t p : img.pixels) ASSERT_EQ(p, want);
}

TEST_F(TerrainFillTest, EveryModeWaterAndDetailMatchesThePlainRule) {
  struct CASE {
    int view;
    float zoom;
    int32_t cx, cy;
    uint32_t flags_off;
    int detail, water;
  };
  const CASE cases[] = {
      {0, 0.001f, 0, 0, 0, 1, 0},
      {0, 0.001f, 123456, -98765, VIEW_SHOW_WATER, 1, 90},
      {0, 0.02f, -70000, 5000, 0, 1, 120},                // detail and water
      {0, 0.02f, -70000, 5000, VIEW_SHOW_WATER, 1, 120},  // detail only
      {0, 0.02f, 5, 7, VIEW_SHOW_DETAIL, 1, 120},         // no detail flag: plain colour
      {0, 0.02f, 5, 7, 0, 0, 120},                        // terrain without detail
      {0, 0.5f, 1 << 30, -(1 << 30), 0, 1, 200},          // far centre, texel steps
      {0, 1.0f / 256, 0, 0, 0, 1, 60},                    // step 65536: no detail
      {0, 0.0001f, -2147483647, 2147483647, 0, 1, 30},    // widest step, extreme centre
      {1, 0.003f, 777, 888, 0, 1, 0},
      {1, 0.003f, 777, 888, 0, 1, 100},
      {2, 0.01f, -4000, 4000, 0, 1, 0},
      {2, 0.01f, -4000, 4000, 0, 1, 150},
      {2, 1000.0f, 1, 1, 0, 1, 150},
  };
  for (const CASE& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "view " << k.view << " zoom " << k.zoom << " centre " << k.cx << "," << k.cy);
    v.terrain_view = k.view;
    v.zoom = k.zoom;
    v.center_x = k.cx;
    v.center_y = k.cy;
    v.flags = VIEW_WINDOW_FLAGS & ~k.flags_off;
    Fill(37, 23, k.detail, k.water);  // an odd width runs the tail of the four-pixel loop
    ExpectReference(k.detail, k.water);
  }
}

TEST_F(TerrainFillTest, WaterTintsCellsAtOrBelowTheLevelByte) {
  PLANES p;
  p.color.assign(1024 * 1024, 0x204080);
  p.elevation.assign(1024 * 1024, 0x2800);  // height step 40
  p.first_order.assign(1024 * 1024, 0x404040);
  p.chars.assign(1024 * 1024, 0);
  p.tiles.assign(256 * 4096, 0);
  p.elevation[0] = 0x29FF;  // step 41: dry
  v.zoom = 1.0f / 256;
  view_BeginFrame(4, 4);  // pixel (2, 2) shows cell 0
  ASSERT_TRUE(map_InitImage(img, 4, 4));
  const uint32_t tinted = ((0x204080 >> 1) & 0x7F7F7F7F) + 0x40353F4D;
  EXPECT_EQ(map_WaterTint(0x204080), tinted);
  EXPECT_EQ(tinted, 0x40455F8Du);

  map_FillTerrain(img, p.Source(1, 40));
  EXPECT_EQ(map_Pixel(img, 2, 2), 0x204080u);
  EXPECT_EQ(map_Pixel(img, 1, 2), tinted);
  // The low byte of the level counts: 296 is 40 again, 256 is no water at all.
  map_FillTerrain(img, p.Source(1, 296));
  EXPECT_EQ(map_Pixel(img, 1, 2), tinted);
  map_FillTerrain(img, p.Source(1, 256));
  EXPECT_EQ(CountNot(img, 0x204080), 0);
  // Water switched off: nothing is tinted whatever the level.
  v.flags &= ~VIEW_SHOW_WATER;
  view_BeginFrame(4, 4);
  map_FillTerrain(img, p.Source(1, 40));
  EXPECT_EQ(CountNot(img, 0x204080), 0);
  // Depth map: the value without its fraction byte, or the blue under water.
  v.flags |= VIEW_SHOW_WATER;
  v.terrain_view = VIEW_TERRAIN_DEPTH;
  map_FillTerrain(img, p.Source(1, 40));
  EXPECT_EQ(map_Pixel(img, 2, 2), 0x2900u);
  EXPECT_EQ(map_Pixel(img, 1, 2), (0x2800u >> 7) & 0x1010FF);
  v.terrain_view = VIEW_TERRAIN_FIRST_ORDER;
  map_FillTerrain(img, p.Source(1, 40));
  EXPECT_EQ(map_Pixel(img, 2, 2), 0x404040u);
  EXPECT_EQ(map_Pixel(img, 1, 2), map_WaterTint(0x404040));
}

TEST(DetailBlend, OpaqueAndTransparentTexels) {
  // An opaque texel (converted: colour halves, alpha 0) gives 254 per channel whatever c.
  EXPECT_EQ(map_DetailBlend(0xFFFFFF, 0x007F7F7F), 0x00FEFEFEu);
  EXPECT_EQ(map_DetailBlend(0x000000, 0x007F7F7F), 0x00FEFEFEu);
  // A transparent texel (black, alpha 127) lets half the colour through.
  EXPECT_EQ(map_DetailBlend(0xFFFFFF, 0x7F000000), 0xFE7F7F7Fu);
  EXPECT_EQ(map_DetailBlend(0x804020, 0x7F000000), 0xFE3F1F0Fu);
  // Sums above 255 saturate.
  EXPECT_EQ(map_DetailBlend(0xFFFFFF, 0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(map_DetailBlend(0, 0), 0u);
}

// ==== items ====

// A small catalogue: index 0 is no placeable type.
const char* kItemsDef =
    "begin NO_ITEM\n id 100000\nend\n"
    "begin SOLDIER\n id 103001\n type person\nend\n"
    "begin TRUCK\n id 101001\n type vehicle\n graphic tri\n scale 2.0\nend\n"
    "begin WAYPOINT\n id 106005\n type marker\nend\n"
    "begin CIRCLE\n id 106006\n type marker\nend\n"
    "begin AREA\n id 106013\n type marker\nend\n"
    "begin CRATE\n id 106100\n type object\nend\n"
    "begin HOUSE\n id 105001\n type building\n graphic nofile\nend\n";

void Put16(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, int64_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// A 3DI file of one mesh with one part and one triangle (0,0) (1024,0) (0,1024), whose edge
// 1-2 is hidden.
std::vector<uint8_t> TriangleModel() {
  std::vector<uint8_t> f(160 + 4 + 232, 0);
  f[0] = '3', f[1] = 'D', f[2] = 'I', f[3] = 10;
  std::memcpy(&f[4], "tri", 3);
  Put32(f, 20, 1);          // one mesh
  Put32(f, 100, 300 << 8);  // size value: radius 300
  const size_t mh = 164;
  const int nv = 3, nt = 1, np = 1;
  const int size = nv * 8 + nt * 80 + np * 120;
  Put32(f, mh + 20, size);
  Put32(f, mh + 128, nv);
  Put32(f, mh + 144, nt);
  Put32(f, mh + 160, np);
  std::vector<uint8_t> d(size, 0);
  const int verts[3][2] = {{0, 0}, {1024, 0}, {0, 1024}};
  for (int i = 0; i < 3; ++i) {
    Put16(d, i * 8, verts[i][0]);
    Put16(d, i * 8 + 2, verts[i][1]);
  }
  const size_t tri = nv * 8;
  Put16(d, tri, 0x0004);  // hide 1-2
  Put16(d, tri + 28, 0), Put16(d, tri + 30, 1), Put16(d, tri + 32, 2);
  const size_t part = tri + nt * 80;
  Put32(d, part + 4, nv);
  Put32(d, part + 12, nt);
  Put32(d, part + 44, -1);
  f.insert(f.end(), d.begin(), d.end());
  return f;
}

class ItemRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    file_UnmountAll();
    dir = new test::TempDir();
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir->path);
    std::string def;  // the parser reads CR LF lines
    for (const char* c = kItemsDef; *c; ++c)
      def += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    test::WriteText(dir->path / "items.def", def);
    test::WriteFile(dir->path / "tri.3di", TriangleModel());
    ASSERT_TRUE(items_LoadDefs("items.def", 0));
    ASSERT_EQ(items_Count(), 8);
    model_Reset();
    const int truck = items_IndexById(1001);
    model_LoadMissing(std::span<const int>(&truck, 1));
    ASSERT_NE(items_Get(truck)->model, nullptr);
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(old_cwd);
    delete dir;
  }
  void SetUp() override {
    view_Init();
    view_ApplyWindowDefaults();
    v.zoom = 0.0625f;  // 16 units per pixel
    map_ToolPreview() = MAP_TOOL_PREVIEW{};
    page = testing_NewRecord();
    ASSERT_TRUE(page);
    ASSERT_TRUE(map_InitImage(img, 400, 400));
  }
  int Add(int type_id, int x, int y, int facing = 0) {
    int i = page->item_count++;
    MIS_ITEM& it = page->items[i];
    it = MIS_ITEM{};
    it.type_id = type_id;
    it.id = i + 1;
    it.position = {x, y, 0};
    it.facing = facing;
    mission_ResolveItemType(*page, i);
    return i;
  }
  void Draw() { map_Draw(*page, img); }
  uint32_t At(int x, int y) const { return map_Pixel(img, x, y); }

  static test::TempDir* dir;
  static std::filesystem::path old_cwd;
  MAP_VIEW& v = view_State();
  std::unique_ptr<MISSION> page;
  MAP_IMAGE img;
};
test::TempDir* ItemRenderTest::dir = nullptr;
std::filesystem::path ItemRenderTest::old_cwd;

constexpr uint32_t kGreen = 0x00FF00, kRed = 0xFF0000, kCyan = 0x00FFFF, kYellow = 0xFFFF00;

TEST_F(ItemRenderTest, PersonTickDiamondAndCone) {
  int i = Add(3001, 0, 0, 0);
  page->items[i].fov = 90;
  Draw();
  // Tick straight up from the centre (200, 200), 1.3 * 256 units = 20 pixels.
  for (int y = 180; y <= 200; ++y) EXPECT_EQ(At(200, y), kGreen) << y;
  EXPECT_EQ(At(200, 179), kBlack);
  // Diamond corners 16 pixels out.
  EXPECT_EQ(At(184, 200), kGreen);
  EXPECT_EQ(At(216, 200), kGreen);
  EXPECT_EQ(At(200, 216), kGreen);
  EXPECT_EQ(At(192, 192), kGreen);
  EXPECT_EQ(At(208, 208), kGreen);
  // Cone of radius 128 pixels from 45 degrees right of up to 45 degrees left of up.
  EXPECT_EQ(At(290, 110), kGreen);  // first arc point (45 degrees)
  EXPECT_EQ(At(110, 110), kGreen);  // the point exactly on the left edge (135 degrees)
  EXPECT_EQ(At(245, 155), kGreen);  // right edge line
  EXPECT_EQ(At(155, 155), kGreen);  // left edge line
  EXPECT_EQ(At(200, 73), kGreen);   // arc between the 85 and 95 degree points
  EXPECT_EQ(At(300, 150), kBlack);  // outside the cone
  EXPECT_EQ(At(200, 300), kBlack);

  v.flags &= ~VIEW_SHOW_FOV_CONES;
  Draw();
  EXPECT_EQ(At(290, 110), kBlack);
  EXPECT_EQ(At(200, 180), kGreen);
}

TEST_F(ItemRenderTest, ConeAnglesFollowHeadingAndFov) {
  int i = Add(3001, 0, 0, 90);  // facing east
  page->items[i].fov = 20;
  Draw();
  for (int x = 200; x <= 220; ++x) EXPECT_EQ(At(x, 200), kGreen) << x;  // tick to the right
  EXPECT_EQ(At(200, 180), kBlack);
  // Edges at +-10 degrees around east: (128 cos 10, 128 sin 10) = (126.05, 22.2).
  EXPECT_EQ(At(326, 178), kGreen);
  EXPECT_EQ(At(326, 222), kGreen);
  EXPECT_EQ(At(328, 200), kGreen);  // the arc crosses east at x = 200 + 128 * cos(0)
}

TEST_F(ItemRenderTest, CircleMarkerDrawsItsRadiusAndASmallSymbol) {
  int i = Add(6006, 0, 0, 0);
  page->items[i].wpdistance = 4;  // 4 m: 64 pixels
  Draw();
  EXPECT_EQ(At(264, 200), kCyan);  // 0 degrees
  EXPECT_EQ(At(136, 200), kCyan);  // 180 degrees
  EXPECT_EQ(At(200, 136), kCyan);  // 90 degrees
  // One radius line from the centre toward heading 180 (down).
  for (int y = 201; y <= 264; ++y) EXPECT_EQ(At(200, y), kCyan) << y;
  // Symbol offsets times 0.5468: the tick is 11 pixels long.
  EXPECT_EQ(At(200, 189), kCyan);
  EXPECT_EQ(At(200, 187), kBlack);
  EXPECT_EQ(At(192, 200), kCyan);  // diamond corner 256 * 0.5468 / 16 = 8.7 pixels left
  EXPECT_EQ(At(191, 200), kBlack);
}

TEST_F(ItemRenderTest, ModelOutlineRotatedScaledWithHiddenEdge) {
  Add(1001, 0, 0, 90);  // facing east: no rotation; scale 2.0
  Draw();
  for (int x = 200; x <= 328; ++x) EXPECT_EQ(At(x, 200), kRed) << x;  // edge 0-1: 2048 units
  for (int y = 72; y <= 200; ++y) EXPECT_EQ(At(200, y), kRed) << y;   // edge 2-0
  EXPECT_EQ(At(264, 136), kBlack);                                    // the hidden diagonal 1-2
  EXPECT_EQ(At(329, 200), kBlack);
  // Facing north turns it a quarter turn counter-clockwise on screen.
  page->items[0].facing = 0;
  Draw();
  EXPECT_EQ(At(200, 100), kRed);  // (1024, 0) now points up
  EXPECT_EQ(At(100, 200), kRed);  // (0, 1024) now points left
  EXPECT_EQ(At(300, 200), kBlack);
}

TEST_F(ItemRenderTest, ItemsWithoutModelDrawTheStandardSymbol) {
  Add(5001, 0, 0, 0);  // building whose model file is missing
  Add(6100, 3200, 0);  // object: cyan
  Draw();
  EXPECT_EQ(At(200, 180), 0x8F8F8Fu);
  v.center_x = 3200;
  Draw();
  EXPECT_EQ(At(200, 180), kCyan);
}

TEST_F(ItemRenderTest, ColoursByTypeSideAndLayer) {
  int i = Add(3001, 0, 0, 0);
  page->items[i].team = 2;
  page->items[i].layer = 3;
  page->layers[3].color = 5;
  v.flags &= ~VIEW_SHOW_FOV_CONES;
  Draw();
  EXPECT_EQ(At(200, 185), kGreen);
  v.view_by = VIEW_BY_SIDE;
  Draw();
  EXPECT_EQ(At(200, 185), kRed);
  page->items[i].team = 3;
  EXPECT_EQ(map_ItemColor(*page, i), 0xA07B00u);
  page->items[i].team = 4;
  EXPECT_EQ(map_ItemColor(*page, i), 0x8F8FFFu);
  page->items[i].team = 1;
  EXPECT_EQ(map_ItemColor(*page, i), 0x0000FFu);
  page->items[i].team = 9;
  EXPECT_EQ(map_ItemColor(*page, i), 0x8F8F8Fu);
  page->items[i].team = 1;
  v.view_by = VIEW_BY_LAYER;
  Draw();
  EXPECT_EQ(At(200, 185), 0x0000FFu);
  v.view_by = VIEW_BY_TYPE;
  page->items[i].kind = 7;
  EXPECT_EQ(map_ItemColor(*page, i), 0x009186u);
  page->items[i].kind = 1;
  EXPECT_EQ(map_ItemColor(*page, i), kRed);
  page->items[i].kind = 2;
  EXPECT_EQ(map_ItemColor(*page, i), 0x8F8F8Fu);
}

TEST_F(ItemRenderTest, SelectionOverlayAndMovePreview) {
  int i = Add(3001, 0, 0, 0);
  v.flags &= ~VIEW_SHOW_FOV_CONES;
  page->selected[0] = i;
  page->selected_count = 1;
  Draw();
  EXPECT_EQ(At(200, 185), kYellow);
  // The move tool draws the selection once more at its offset.
  map_ToolPreview().tool = MAP_TOOL_MOVE;
  map_ToolPreview().dx = 1600;  // 100 pixels east
  map_ToolPreview().dy = -800;  // 50 pixels south
  Draw();
  EXPECT_EQ(At(200, 185), kYellow);
  EXPECT_EQ(At(300, 235), kYellow);
  // Paste: the clipboard's selection at the paste position.
  std::unique_ptr<MISSION> clip = testing_NewRecord();
  clip->items[0] = page->items[0];
  clip->item_count = 1;
  clip->selected[0] = 0;
  clip->selected_count = 1;
  page->selected_count = 0;
  map_ToolPreview() = MAP_TOOL_PREVIEW{MAP_TOOL_PASTE, -1600, 0, 0, clip.get()};
  Draw();
  EXPECT_EQ(At(200, 185), kGreen);
  EXPECT_EQ(At(100, 185), kYellow);
  // Hidden items are not part of the overlay.
  clip->items[0].hidden = 1;
  Draw();
  EXPECT_EQ(At(100, 185), kBlack);
}

TEST_F(ItemRenderTest, InvisibleItemsAreNotDrawn) {
  int i = Add(3001, 0, 0, 0);
  page->items[i].layer = 2;
  page->info.hidden_layers = 1u << 2;
  page->selected[0] = i;
  page->selected_count = 1;
  Draw();
  EXPECT_EQ(CountNot(img, kBlack), 0);
}

TEST_F(ItemRenderTest, ItemsRightOf1200PixelsShowOnAWideImage) {
  ASSERT_TRUE(map_InitImage(img, 1600, 64));
  v.flags &= ~VIEW_SHOW_FOV_CONES;
  Add(3001, (1400 - 800) * 16, 0, 0);
  Add(3001, (1590 - 800) * 16, 0, 0);
  Add(3001, (1650 - 800) * 16, 0, 0);  // beyond the image and its size: skipped
  Draw();
  EXPECT_EQ(At(1400, 20), kGreen);
  EXPECT_EQ(At(1590, 20), kGreen);
}

TEST_F(ItemRenderTest, TallImagesGetEveryRow) {
  ASSERT_TRUE(map_InitImageForClient(img, 100, 2100));
  EXPECT_EQ(img.width, 112);
  EXPECT_EQ(img.height, 2100);
  v.flags &= ~VIEW_SHOW_FOV_CONES;
  Add(3001, 0, (1050 - 2080) * 16, 0);
  Draw();
  EXPECT_EQ(At(56, 2070), kGreen);
  MAP_IMAGE big;
  EXPECT_FALSE(map_InitImage(big, 100, MAP_IMAGE_MAX_SIDE + 1));
  EXPECT_FALSE(map_InitImage(big, 0, 10));
  EXPECT_TRUE(map_InitImageForClient(big, 320, 10));
  EXPECT_EQ(big.width, 336);  // always wider than the client area
}

TEST_F(ItemRenderTest, SymbolsReachingInFromOffTheImageStillShow) {
  // A circle marker 40 pixels left of the image whose 64-pixel circle reaches in.
  int i = Add(6006, (-40 - 200) * 16, 0, 0);
  page->items[i].wpdistance = 4;
  Draw();
  EXPECT_EQ(At(24, 200), kCyan);
  // A person 60 pixels below the image whose cone reaches up into it.
  page->item_count = 0;
  int p = Add(3001, 0, -(260 * 16), 0);
  page->items[p].fov = 30;
  Draw();
  // The arc's top lies 2040 units above the person at -4160: y -2120 truncates to row 332.
  EXPECT_EQ(At(200, 332), kGreen);
  EXPECT_EQ(At(200, 331), kBlack);
}

TEST_F(ItemRenderTest, FarZoomDrawsNothingForSubPixelItems) {
  v.zoom = 0.0001f;
  for (int k = 0; k < 50; ++k) Add(3001, 100 + k * 10, 100, k * 7);
  v.grid_visible = 0;
  Draw();
  // Every segment falls on one pixel: only the reference squares show.
  MAP_IMAGE squares;
  ASSERT_TRUE(map_InitImage(squares, 400, 400));
  page->item_count = 0;
  map_Draw(*page, squares);
  EXPECT_EQ(img.pixels, squares.pixels);
}

TEST_F(ItemRenderTest, ReferenceSquaresAndGrid) {
  v.zoom = 0.001f;
  v.grid_visible = 0;
  ASSERT_TRUE(map_InitImage(img, 1200, 800));
  Draw();
  EXPECT_EQ(At(600 + 262, 400), kGreen);
  EXPECT_EQ(At(600 - 262, 400), kGreen);
  EXPECT_EQ(At(600, 400 - 262), kGreen);
  EXPECT_EQ(At(600, 400 + 262), kGreen);
  EXPECT_EQ(At(600 + 524, 400), kRed);
  EXPECT_EQ(At(600 - 524, 400), kRed);
  EXPECT_EQ(At(600 + 263, 400), kBlack);
  // The grid is black: on a white terrain its lines show every 131 pixels from the centre.
  std::vector<uint32_t> white(1024 * 1024, 0xFFFFFF);
  page->terrain.color = std::make_unique<uint32_t[]>(1024 * 1024);
  std::copy(white.begin(), white.end(), page->terrain.color.get());
  v.grid_visible = 1;
  Draw();
  EXPECT_EQ(At(600, 100), kBlack);
  EXPECT_EQ(At(600 + 131, 100), kBlack);
  EXPECT_EQ(At(600 - 131, 100), kBlack);
  EXPECT_EQ(At(601, 101), 0xFFFFFFu);
  EXPECT_EQ(At(100, 400 - 131), kBlack);
  // 64 spacings only: at grid 1024 (1 pixel) the lines end 32 pixels around the centre.
  v.grid_size = 1024;
  Draw();
  EXPECT_EQ(At(600 + 30, 100 + 300), kBlack);
  EXPECT_EQ(At(600 + 40, 100 + 300), 0xFFFFFFu);
}

TEST_F(ItemRenderTest, WaypointLinesLoopUnlessTold) {
  int a = Add(6005, 1600, 0);  // wpnumber 2
  int b = Add(6005, -1600, 0);
  int c = Add(6005, 1600, 1600);
  for (int i : {a, b, c}) page->items[i].waypoint_id = 1;
  page->items[a].wpnumber = 2;
  page->items[b].wpnumber = 1;
  page->items[c].wpnumber = 3;
  page->waypoints[1].color = 3;
  mission_RebuildDerived(*page);  // as the mission layer does after an edit; drawing only reads
  Draw();
  EXPECT_EQ(At(200, 200), kRed);  // 1 -> 2
  EXPECT_EQ(At(300, 150), kRed);  // 2 -> 3
  EXPECT_EQ(At(200, 150), kRed);  // 3 -> 1, closing the loop
  page->waypoints[1].attrib = 1;
  Draw();
  EXPECT_EQ(At(200, 200), kRed);
  EXPECT_EQ(At(200, 150), kBlack);
  // The first point's visibility decides for the whole list.
  page->items[b].hidden = 1;
  Draw();
  EXPECT_EQ(At(200, 200), kBlack);
  page->items[b].hidden = 0;
  v.flags &= ~VIEW_SHOW_MARKERS;
  Draw();
  EXPECT_EQ(At(300, 150), kBlack);
}

TEST_F(ItemRenderTest, AreaTriggersDrawTheirRectangle) {
  int a = Add(6013, -1600, 1600);
  int b = Add(6013, 1600, -1600);
  page->items[a].wpnumber = 7;
  page->items[b].wpnumber = 7;
  page->area_triggers[7].color = 18;
  mission_RebuildDerived(*page);
  Draw();
  EXPECT_EQ(At(200, 100), 0xFF008Fu);
  EXPECT_EQ(At(100, 250), 0xFF008Fu);
  EXPECT_EQ(At(300, 250), 0xFF008Fu);
  EXPECT_EQ(At(250, 300), 0xFF008Fu);
  v.flags &= ~VIEW_SHOW_AREA_TRIGGERS;
  Draw();
  EXPECT_EQ(At(200, 100), kBlack);
  // One marker: a zero-size rectangle draws nothing but the marker.
  v.flags |= VIEW_SHOW_AREA_TRIGGERS;
  page->items[b].wpnumber = 8;
  page->items[a].wpnumber = 9;
  page->area_triggers[9].color = 18;
  mission_RebuildDerived(*page);
  Draw();
  for (uint32_t px : img.pixels) ASSERT_NE(px, 0xFF008Fu);
}

TEST_F(ItemRenderTest, DamagedValuesDrawSafely) {
  int i = Add(3001, 0, 0, 0);
  page->items[i].fov = 2000000000;  // the arc stops after a bounded number of points
  page->items[i].facing = -2147483647 - 1;
  page->selected[0] = 4999;  // no such item
  page->selected[1] = -3;
  page->selected[2] = i;
  page->selected_count = 3;
  Draw();
  EXPECT_EQ(At(200, 200), kYellow);
  page->selected_count = MIS_MAX_ITEMS + 7;  // a count beyond the record
  Draw();
  map_DrawItem(img, *page, 1, false);  // beyond the items: nothing
  map_DrawItem(img, *page, -1, true);
  SUCCEED();
}

intptr_t NoProc(PLAT_WINDOW, int, intptr_t, intptr_t, void*) { return 0; }

TEST_F(ItemRenderTest, RenderPresentsTheImageAndTheToolCaption) {
  headless_Reset();
  PLAT_WINDOW w = plat_CreateWindow(nullptr, "MAP", "", 0, 0, 300, 200, 0, NoProc, nullptr);
  ASSERT_NE(w, nullptr);
  int cw, ch;
  plat_GetClientSize(w, &cw, &ch);
  map_SetWindow(w);
  ASSERT_TRUE(map_InitImageForClient(map_Image(), cw, ch));
  v.insert_mode = 1;
  map_Render(*page);
  const auto& ops = headless_DrawOps(w);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, HEADLESS_DRAW::PRESENT);
  EXPECT_EQ(ops[0].src_w, 16 * (cw / 16 + 1));
  EXPECT_EQ(ops[0].src_h, ch);
  EXPECT_EQ(ops[1].kind, HEADLESS_DRAW::TEXT);
  EXPECT_EQ(ops[1].x0, cw - 10);
  EXPECT_EQ(ops[1].y0, 10);
  EXPECT_EQ(ops[1].align, PLAT_TEXT_RIGHT);
  headless_ClearDrawOps(w);
  v.insert_mode = 0;
  map_Render(*page);
  EXPECT_EQ(headless_DrawOps(w).size(), 1u);
  map_SetWindow(nullptr);
  headless_Reset();
}

// ==== sample missions against reviewed pictures ====
// The pictures in tests/data/render were made with missiontool render (the options are in the
// table) and looked at before they were kept. The compare is exact: everything is integer.

struct REFERENCE {
  const char* mission;
  const char* picture;
  int width, height;
  int32_t cx, cy;
  float zoom;
  int terrain_view, view_by;
  const char* options;  // the missiontool options that made the picture
  std::vector<int> sight = {};  // ids of the observers of the line-of-sight overlay
};

const REFERENCE kReferences[] = {
    {"valley_patrol.mis", "valley_start.png", 640, 480, 0, 0, 0.001f, 0, 0, "--size 640x480"},
    {"valley_patrol.mis", "valley_close.png", 640, 400, 108000, 50000, 0.03f, 0, 0,
     "--size 640x400 --center 108000,50000 --zoom 0.03"},
    {"desert_5000.mis", "desert_side.png", 640, 400, 131072, 131072, 0.0025f, 0, 1,
     "--size 640x400 --center 131072,131072 --zoom 0.0025 --by side"},
    {"desert_5000.mis", "desert_depth.png", 320, 240, 131072, 131072, 0.0005f, 1, 2,
     "--size 320x240 --center 131072,131072 --zoom 0.0005 --view depth --by layer"},
    {"valley_ridge.mis", "valley_ridge_sight.png", 640, 400, 118000, 80000, 0.004f, 0, 0,
     "--size 640x400 --center 118000,80000 --zoom 0.004 --sight 1,2", {1, 2}},
};

bool ReadPng(const std::filesystem::path& path, int* w, int* h, std::vector<uint8_t>* rgb) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.string().c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  rgb->resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb->data(), 0, nullptr)) return false;
  *w = static_cast<int>(png.width);
  *h = static_cast<int>(png.height);
  return true;
}

void WritePng(const std::filesystem::path& path, const MAP_IMAGE& img) {
  std::vector<uint8_t> png;
  if (image_EncodePng(img.pixels, img.width, img.height, png)) test::WriteFile(path, png);
}

class SampleRenderTest : public ::testing::TestWithParam<REFERENCE> {
 protected:
  static void SetUpTestSuite() {
    old_cwd = std::filesystem::current_path();
    std::error_code ec;
    std::filesystem::current_path(test::SampleDataDir(), ec);
    if (ec) return;  // the tests skip themselves
    mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
    if (!mem_PoolReady(MEM_POOL_MAIN)) mem_Init();
    if (!mem_PoolReady(MEM_POOL_IMAGE)) mem_InitImagePool();
    if (!mem_PoolReady(MEM_POOL_DIRECTORY)) mem_InitDirectoryPool();
    file_UnmountAll();
    file_MountArchives("small.pff", "terrains.pff", nullptr);
    text_SetUiTable(table_Load("text.bin"));
    model_Reset();
    ASSERT_TRUE(items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED));
    ASSERT_GT(items_Count(), 1);
  }
  static void TearDownTestSuite() {
    file_UnmountAll();
    text_SetUiTable(nullptr);
    std::filesystem::current_path(old_cwd);
  }
  static std::filesystem::path old_cwd;
};
std::filesystem::path SampleRenderTest::old_cwd;

// The sample mission of r with its models loaded, or none (the test then skips).
std::unique_ptr<MISSION> LoadSample(const REFERENCE& r) {
  const std::string path = std::string("missions/") + r.mission;
  if (!std::filesystem::exists(path)) return nullptr;
  std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page || !mission_ReadText(*page, path.c_str())) return nullptr;
  std::vector<int> defs;
  for (int i = 0; i < page->item_count; ++i) defs.push_back(page->items[i].def_index);
  model_LoadMissing(defs);
  return page;
}

void SetSampleView(const REFERENCE& r) {
  view_Init();
  view_State() = view_StartupValues();
  view_State().center_x = r.cx;
  view_State().center_y = r.cy;
  view_State().zoom = r.zoom;
  view_State().terrain_view = r.terrain_view;
  view_State().view_by = r.view_by;
  map_ToolPreview() = MAP_TOOL_PREVIEW{};
}

// The exact overlay of the reference's observers, as render --sight makes it.
void SetSampleSight(const REFERENCE& r, const MISSION& page) {
  map_Sight() = MAP_SIGHT{};
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(mission_ElevationPlane(page), t);
  for (int id : r.sight)
    for (int i = 0; i < page.item_count; ++i)
      if (page.items[i].id == id) map_Sight().observers.push_back(map_SightObserver(t, page, i, 1));
}

TEST_P(SampleRenderTest, MatchesTheReviewedPicture) {
  const REFERENCE& r = GetParam();
  SCOPED_TRACE(testing::Message() << r.mission << " " << r.options);
  std::unique_ptr<MISSION> page = LoadSample(r);
  if (!page) GTEST_SKIP() << "no sample data (datakit) in this build";
  SetSampleView(r);
  SetSampleSight(r, *page);
  MAP_IMAGE img;
  ASSERT_TRUE(map_InitImage(img, r.width, r.height));
  map_Draw(*page, img);
  map_Sight() = MAP_SIGHT{};

  const std::filesystem::path ref = test::SourceDir() / "tests/data/render" / r.picture;
  const std::filesystem::path actual = test::BinDir() / ".." / (std::string("render_") + r.picture);
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!ReadPng(ref, &w, &h, &rgb)) {
    WritePng(actual, img);
    FAIL() << "no reference picture " << ref << "; this render is in " << actual;
  }
  ASSERT_EQ(w, r.width);
  ASSERT_EQ(h, r.height);
  int differ = 0, first = -1;
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const uint32_t want =
        uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    if ((img.pixels[i] & 0xFFFFFF) != want) {
      if (first < 0) first = static_cast<int>(i);
      ++differ;
    }
  }
  if (differ) WritePng(actual, img);
  EXPECT_EQ(differ, 0) << "first at " << first % r.width << ", " << first / r.width
                       << "; this render is in " << actual;
}

// A render drawn in bands on several threads is the render drawn on one, pixel for pixel, with
// a selection and a move preview drawn too (numbers of threads that split the rows unevenly).
TEST_P(SampleRenderTest, SameOnAnyNumberOfThreads) {
  const REFERENCE& r = GetParam();
  SCOPED_TRACE(testing::Message() << r.mission << " " << r.options);
  std::unique_ptr<MISSION> page = LoadSample(r);
  if (!page) GTEST_SKIP() << "no sample data (datakit) in this build";
  for (int i = 0; i < page->item_count; i += 3) sel_Add(*page, i);
  SetSampleView(r);
  SetSampleSight(r, *page);
  map_ToolPreview() = MAP_TOOL_PREVIEW{MAP_TOOL_MOVE, 3000, -2000, 0, nullptr};
  const int before = parallel_Threads();
  MAP_IMAGE one, many;
  ASSERT_TRUE(map_InitImage(one, r.width, r.height));
  ASSERT_TRUE(map_InitImage(many, r.width, r.height));
  parallel_SetThreads(1);
  map_Draw(*page, one);
  for (int threads : {2, 3, 7}) {
    parallel_SetThreads(threads);
    std::fill(many.pixels.begin(), many.pixels.end(), 0);
    map_Draw(*page, many);
    EXPECT_TRUE(many.pixels == one.pixels) << threads << " threads";
  }
  parallel_SetThreads(before);
  map_ToolPreview() = MAP_TOOL_PREVIEW{};
  map_Sight() = MAP_SIGHT{};
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRenderTest, ::testing::ValuesIn(kReferences));

}  // namespace
