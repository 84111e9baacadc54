// The sample game data folder: everything in it loads through the product's own readers
// without a single message box, it holds what the editor's tests and a first run need, the
// missions read back and write out byte for byte, and datakit rebuilds it identically.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/jpeg.h"
#include "gamedata/model.h"
#include "gamedata/sun.h"
#include "gamedata/terrain.h"
#include "mission/eventvocab.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"
#include "tools/datakit/kit.h"

namespace fs = std::filesystem;

namespace {

// Tests the sample data folder in two ways. The Kit fixture mounts both archives and loads the
// text tables and the catalogue before each test, so the test bodies query the product's modules
// through global state, and its TearDown fails a test during which a message box was recorded. The
// KitRun tests use no fixture: they start the datakit program as a separate process, point it at
// temporary folders and judge it by its exit code and the files it leaves. KitPath turns a name
// into a path in the sample folder, which serves both as the data under test and as the reference
// for byte comparisons.
fs::path KitPath(const std::string& name) { return test::SampleDataDir() / name; }

// A whole file in one read (the archives are large).
std::vector<char> Slurp(const fs::path& path) {
  // The buffer gets its full size up front so that one fread is enough. The exists test comes
  // first because file_size throws for a missing path; such a path then fails in fopen and gives
  // an empty vector.
  std::vector<char> bytes(fs::exists(path) ? fs::file_size(path) : 0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // Cuts the buffer to the bytes really read, so a short read leaves no zero bytes at the end that
  // would look like file content.
  bytes.resize(n);
  return bytes;
}

// Joins the recorded messages into one string, a "caption: text" line for each. An empty result
// means nothing was recorded since the last headless_ClearMessages, and comparing with "" makes a
// failing test print the messages themselves.
std::string Messages() {
  std::string all;
  for (const HEADLESS_MESSAGE& m : headless_Messages()) all += m.caption + ": " + m.text + "\n";
  return all;
}

// Mounts both archives and loads the tables and the catalogue, as start-up does.
class Kit : public ::testing::Test {
 protected:
  // The memory pools are set up once for the whole suite and shared by its tests, while mounts,
  // tables and catalogue are renewed for each test in SetUp. The size of the main pool is given
  // before mem_Init.
  static void SetUpTestSuite() {
    mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
    ASSERT_EQ(mem_Init(), 0);
    ASSERT_EQ(mem_InitImagePool(), 0);
    ASSERT_EQ(mem_InitDirectoryPool(), 0);
  }
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here, before anything is mounted. The test body is then not
    // run, but googletest still calls TearDown, which is why that asks IsSkipped first.
    if (!fs::exists(KitPath("small.pff"))) GTEST_SKIP() << "no sample data (MD_SAMPLE_DATA off)";
    // Starts from a known state even if an earlier test stopped half-way. The messages are cleared
    // before mounting, so one raised while the archives, tables or catalogue load still counts
    // against this test in TearDown.
    file_UnmountAll();
    headless_ClearMessages();
    // The expected 2 stands for the two archives named here. Their order matters: the tests
    // address small.pff as slot 0 and terrains.pff as slot 1.
    ASSERT_EQ(
        file_MountArchives(KitPath("small.pff").c_str(), KitPath("terrains.pff").c_str(), nullptr),
        2);
    text_SetTable(TEXT_UI, table_Load(KitPath("text.bin").c_str()));
    text_SetTable(TEXT_WPN, table_Load(KitPath("wpn.bin").c_str()));
    text_SetTable(TEXT_ITEMS, table_Load(KitPath("items.bin").c_str()));
    // Only the UI table is asserted here; TablesHoldTheGameNameLists asserts the other two.
    ASSERT_NE(text_UiTable(), nullptr);
    model_Reset();
    REPORT report;
    ASSERT_TRUE(items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED, &report));
    EXPECT_TRUE(report.warnings.empty()) << "the sample catalogue has an unknown keyword";
  }
  // A skipped test loaded nothing, so there is nothing to check or release. Otherwise the messages
  // are compared first, then the catalogue is freed and the archives are unmounted, in the reverse
  // order of SetUp.
  void TearDown() override {
    if (IsSkipped()) return;
    EXPECT_EQ(Messages(), "") << "the sample data made the program show messages";
    items_Free();
    file_UnmountAll();
  }

  // The names of every entry of a mounted archive.
  static std::vector<std::string> Entries(int slot) {
    // The names are copied into strings, so the list stays valid after the archive is unmounted.
    std::vector<std::string> names;
    for (const PFF_ENTRY& e : file_ArchiveDirectory(slot)) names.emplace_back(e.name);
    return names;
  }
  // Returns the catalogue as plain text. The loaded block is copied into a vector and freed at
  // once, then the part behind the scramble header is unscrambled in place with the same seed that
  // SetUp passes to items_LoadDefs. A missing file or one without the header gives an empty
  // string, so callers can take a non-empty result as proof that the stored file is scrambled.
  static std::string PlainItemsDef() {
    uint8_t* data = file_LoadFileEx("items.def");
    if (!data) return {};
    std::vector<uint8_t> bytes(data, data + file_LastLoadedSize());
    mem_FreeMem(data);
    if (!scramble_HasHeader(bytes)) return {};
    std::span<uint8_t> body = std::span<uint8_t>(bytes).subspan(SCRAMBLE_HEADER_SIZE);
    scramble_Unscramble(body, SCRAMBLE_ITEMS_SEED);
    return std::string(body.begin(), body.end());
  }
};

// Counts how many numbered names each section holds without a gap. Keys are built from 0 with
// three digits, such as STRNAME000 and STRNAME001, and the loop stops at the first one not found.
// A section therefore needs 000 to 004 to pass; if 003 were absent, n would be 3 and the check
// would fail even with later keys present.
TEST_F(Kit, TablesHoldTheGameNameLists) {
  const TEXT_TABLE* wpn = text_Table(TEXT_WPN);
  ASSERT_NE(wpn, nullptr);
  const std::pair<const char*, const char*> lists[] = {{"WinConditions", "STRWINCOND%03i"},
                                                       {"LoseConditions", "STRLOSECOND%03i"},
                                                       {"WPNames", "STRWPNAME%03i"},
                                                       {"PeopleNames", "STRNAME%03i"}};
  for (const auto& [section, format] : lists) {
    int n = 0;
    char key[32];
    for (;; ++n) {
      std::snprintf(key, sizeof key, format, n);
      if (!table_Find(wpn, section, key)) break;
    }
    EXPECT_GE(n, 5) << section;
  }
  ASSERT_NE(text_Table(TEXT_ITEMS), nullptr);
  EXPECT_NE(table_Find(text_Table(TEXT_ITEMS), "SunSettings", "SUN_NOON"), nullptr);
}

TEST_F(Kit, ArchivesHoldTheCatalogueSunSettingsModelsAndTerrains) {
  const std::vector<std::string> small = Entries(0), terrains = Entries(1);
  EXPECT_NE(std::find(small.begin(), small.end(), "items.def"), small.end());
  EXPECT_NE(std::find(small.begin(), small.end(), "sunsets.def"), small.end());
  EXPECT_GT(std::count_if(small.begin(), small.end(),
                          [](const std::string& n) { return n.ends_with(".3di"); }),
            50);
  for (const char* name :
       {"valley.trn", "valley.jpg", "valley_e.pcx", "valley_c.pcx", "valley_d.tga", "desert.trn",
        "desert.tga", "desert_e.r16", "desert_c.pcx", "desert_d.tga"})
    EXPECT_NE(std::find(terrains.begin(), terrains.end(), name), terrains.end()) << name;
  // the catalogue is scrambled in the file and one archive entry uses the archive scramble
  bool scrambled_entry = false;
  // Looks for at least one entry with the flag; it does not matter which entry carries it.
  for (const PFF_ENTRY& e : file_ArchiveDirectory(0))
    scrambled_entry |= (e.flags & PFF_FLAG_SCRAMBLED) != 0;
  EXPECT_TRUE(scrambled_entry);
  // PlainItemsDef gives an empty string when the scramble header is absent, so this also checks
  // that the catalogue is stored in scrambled form.
  EXPECT_NE(PlainItemsDef(), "");
}

// Walks the catalogue once and gathers what occurs anywhere in it: the kinds as a set, the
// attributes as one OR of all entries, and two counters. The checks after the loop ask whether the
// catalogue as a whole covers a feature, not whether a particular entry does.
TEST_F(Kit, CatalogueHasEveryKindSpecialTypeFlagAndVariant) {
  ASSERT_GE(items_Count(), 80);
  const ITEM_DEF* first = items_Get(0);
  EXPECT_TRUE(first->kind == ITEM_KIND_NONE || (first->attrib & ITEM_ATTR_NOTOOL))
      << "entry 0 doubles as the not-found result and must not be placeable";

  std::set<int> kinds;
  uint32_t attribs = 0;
  int scaled = 0, both_sides = 0;
  for (const ITEM_DEF& d : items_All()) {
    kinds.insert(d.kind);
    attribs |= d.attrib;
    // Adds 1 when the condition holds. A scale of 0 and one of 65536 both count as not scaled.
    scaled += d.scale != 0 && d.scale != 65536;
    both_sides += (d.attrib & ITEM_ATTR_GOOD) && (d.attrib & ITEM_ATTR_EVIL);
    // Variants are numbered from 1 up to and including random_size, so an entry with random_size 0
    // is not checked. The entry's own index comes from its distance to the start of items_All,
    // which needs the entries to lie in one contiguous block. A result of 0 means not found, since
    // entry 0 doubles as that answer.
    for (int k = 1; k <= d.random_size; ++k)
      EXPECT_NE(items_VariantIndex(static_cast<int>(&d - items_All().data()), k), 0)
          << d.name << " variant " << k;
  }
  for (int kind : {1, 2, 3, 4, 5, 6, 8}) EXPECT_TRUE(kinds.count(kind)) << "kind " << kind;
  // The mask covers the low 14 bits. Each of them must be set in at least one entry; higher bits
  // are ignored.
  EXPECT_EQ(attribs & 0x3FFFu, 0x3FFFu) << "every attribute word is used";
  EXPECT_GT(scaled, 5);
  EXPECT_GE(both_sides, 1);

  const int special[] = {6001, 6002, 6003, 6004, 6005, 6006, 6013, 6026, 6027, 6028, 6088, 6090,
                         6091, 6092, 6093, 6094, 6095, 6096, 6097, 6098, 6099, 4015, 4035, 4036,
                         4043, 4044, 4047, 4048, 4049, 4126, 4127, 4128, 4129, 4130, 4136, 4137};
  for (int id : special) {
    const ITEM_DEF* d = items_GetById(id);
    ASSERT_NE(d, nullptr) << id;
    // The id decides the expected kind: 6088 must be a marker and 4126 an object, with the border
    // at 6000.
    EXPECT_EQ(d->kind, id >= 6000 ? ITEM_KIND_MARKER : ITEM_KIND_OBJECT) << id;
  }
  // Index 0 is the not-found answer, so any other index shows that the waypoint marker type is in
  // the catalogue.
  EXPECT_NE(items_IndexById(ITEM_TYPE_WAYPOINT_MARKER), 0);
}

// Searches the unscrambled text for each keyword at the start of a line, so a keyword inside a
// name or a longer word does not count.
TEST_F(Kit, CatalogueUsesEveryKeywordOfTheGrammar) {
  const std::string text = PlainItemsDef();
  // The third search pattern below relies on the CR, so the line ending is asserted before the
  // keywords are looked up.
  ASSERT_NE(text.find("\r\n"), std::string::npos) << "lines end with CR LF";
  const char* keywords[] = {"begin",
                            "end",
                            "id",
                            "graphic",
                            "husk",
                            "chr_file",
                            "anim_def",
                            "ai_function",
                            "move_function",
                            "acceleration",
                            "turn_rate",
                            "axle_dist",
                            "phrase_set",
                            "face_set",
                            "interrupt_sound_id",
                            "hp",
                            "type",
                            "attrib:",
                            "ambient",
                            "extra",
                            "af3type",
                            "scale",
                            "random_size",
                            "door_type",
                            "open_rate",
                            "max_angle",
                            "huskshadow",
                            "shadow",
                            "num_doors",
                            "door_dir",
                            "interrupt_sound_id2",
                            "shadow_n",
                            "shadow_e",
                            "shadow_s",
                            "shadow_w",
                            "huskshadow_n",
                            "huskshadow_e",
                            "huskshadow_s",
                            "huskshadow_w",
                            "foliagedebris"};
  for (const char* k : keywords) {
    // Three forms are accepted: indented by two spaces and followed by a space, unindented and
    // followed by a space, or unindented and alone on its line, as "\nend\r". The newline in front
    // keeps "shadow" from matching inside "huskshadow", and the character behind keeps it from
    // matching "shadow_n". A keyword on the very first line is not found, as no newline precedes
    // it.
    const std::string line_start = std::string("\n  ") + k + " ";
    const bool found = text.find(line_start) != std::string::npos ||
                       text.find(std::string("\n") + k + " ") != std::string::npos ||
                       text.find(std::string("\n") + k + "\r") != std::string::npos;
    EXPECT_TRUE(found) << k;
  }
}

// Every text value fits its field, so the catalogue reads what the file says.
TEST_F(Kit, CatalogueTextsFitTheirFields) {
  const std::string text = PlainItemsDef();
  // The largest number of characters allowed for each keyword's value. The SIZE constants include
  // the terminating zero, hence the - 1, while ITEM_NAME_MAX is used as it is.
  const std::pair<const char*, size_t> limits[] = {{"begin", ITEM_NAME_MAX},
                                                   {"graphic", ITEM_FILE_SIZE - 1},
                                                   {"husk", ITEM_FILE_SIZE - 1},
                                                   {"chr_file", ITEM_FILE_SIZE - 1},
                                                   {"anim_def", ITEM_FILE_SIZE - 1},
                                                   {"ai_function", ITEM_FUNC_SIZE - 1},
                                                   {"move_function", ITEM_FUNC_SIZE - 1},
                                                   {"ambient", ITEM_FUNC_SIZE - 1}};
  size_t pos = 0;
  int checked = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    // A last line without CR LF runs to the end of the text. pos then becomes size + 2, which ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    // A line of "  graphic abc" loses its indent here and then splits into the keyword "graphic"
    // and the value "abc", length 3. On a blank line find_first_not_of gives npos, so erase
    // empties the line and the empty keyword matches no limit.
    line.erase(0, line.find_first_not_of(' '));
    const std::string keyword = line.substr(0, line.find(' '));
    for (const auto& [k, max] : limits) {
      if (keyword != k) continue;
      std::string value = line.substr(keyword.size() + 1);
      value = value.substr(0, value.find(' '));
      EXPECT_LE(value.size(), max) << line;
      ++checked;
    }
  }
  // Guards the parsing itself: if the lines were split wrongly, no keyword would match and the
  // length checks would pass without having compared anything.
  EXPECT_GT(checked, 200);
}

TEST_F(Kit, EveryGraphicHasAModelWithBothVertexFlagSettings) {
  // The first two counters split the models by bit 0 of the flags of mesh 0: set counts as
  // absolute, clear as relative. Both must pass 5, so that the sample data exercises both ways of
  // reading vertices.
  int absolute = 0, relative = 0, loaded = 0;
  std::set<std::string> seen;
  for (const ITEM_DEF& d : items_All()) {
    // Several entries may name the same graphic. insert().second is false for a name already seen,
    // so a model is checked once, and entries without a graphic are passed over.
    if (!d.graphic[0] || !seen.insert(d.graphic).second) continue;
    const MODEL* m = model_Find(d.graphic);
    ASSERT_NE(m, nullptr) << d.graphic;
    ++loaded;
    EXPECT_STRCASEEQ(model_Name(m), d.graphic);
    // The shift drops the low 8 bits, so the size value has to be at least 256 to pass.
    EXPECT_GT(model_SizeValue(m) >> 8, 0) << d.graphic;
    const MODEL_MESH* mesh = model_Mesh(m, 0);
    ASSERT_NE(mesh, nullptr) << d.graphic;
    EXPECT_NE(model_Mesh(m, 1), nullptr) << d.graphic << " has a coarse level of detail";
    EXPECT_GE(model_PartCount(mesh), 1);
    EXPECT_GT(model_TriangleCount(mesh), 3);
    (mesh->flags & 1 ? absolute : relative)++;
    // every triangle of every part resolves inside the mesh
    for (int p = 0; p < model_PartCount(mesh); ++p) {
      MODEL_PART part;
      // Fatal on failure, because the triangle loop below takes its bound from this part.
      ASSERT_TRUE(model_GetPart(mesh, p, &part));
      for (int t = 0; t < part.triangle_count; ++t) {
        MODEL_TRIANGLE tri;
        MODEL_VERTEX corners[3];
        EXPECT_TRUE(model_GetPartTriangle(mesh, part, t, &tri, corners)) << d.graphic;
      }
    }
  }
  EXPECT_GT(loaded, 50);
  EXPECT_GT(absolute, 5);
  EXPECT_GT(relative, 5);
}

// The settings must be loaded before they can be renamed. The table's keys look like SUN_NOON, so
// a name that still begins with "SUN_" after the renaming found no display text. Comparing 4
// characters tests just that prefix.
TEST_F(Kit, SunSettingsLoadAndTakeTheirNames) {
  ASSERT_TRUE(sun_Load(nullptr));
  ASSERT_GE(sun_Count(), 6);
  sun_RenameFromTable(text_Table(TEXT_ITEMS));
  for (int i = 0; i < sun_Count(); ++i) {
    const SUN_SETTING* s = sun_Get(i);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(std::strncmp(s->name, "SUN_", 4), 0) << s->name << " has no display name";
    EXPECT_NE(s->id, 0);
  }
}

// One terrain to load and what its descriptor and the outputs of terrain_Load must then say. The
// name may come with or without the .trn extension; the cases use both. The map names are compared
// with the text in the descriptor, which need not be the archive entry: valley expects
// "valley.tga", while the archive test looks for valley.jpg.
struct TERRAIN_CASE {
  const char* name;
  const char* color_map;
  const char* elev_map;
  int water_height;
  int detail;  // 1: detail tiles are loaded and blended
};

TEST_F(Kit, EveryTerrainLoadsEveryPlane) {
  const TERRAIN_CASE cases[] = {{"valley", "valley.tga", "valley_e.pcx", 40, 1},
                                {"desert.trn", "desert.tga", "desert_e.r16", 30, 1},
                                {"marsh", "marsh.pcx", "marsh_e.pcx", 60, 0}};
  for (const TERRAIN_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    auto terrain = std::make_unique<TERRAIN>();
    // None of the cases expects -1, so an output that terrain_Load left untouched would fail the
    // comparisons below.
    int detail = -1, modified = -1, water = -1;
    ASSERT_EQ(terrain_Load(c.name, *terrain, detail, modified, water), 1);
    EXPECT_STREQ(terrain->desc.color_map, c.color_map);
    EXPECT_STREQ(terrain->desc.elev_map, c.elev_map);
    EXPECT_EQ(detail, c.detail);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(water, c.water_height);
    EXPECT_GE(terrain->desc.type_count, 6);
    EXPECT_NE(terrain->desc.terrain_name[0], 0);

    // real ground: many colours, relief, water below the water line, several characters
    const auto color = terrain_ColorPlane(*terrain);
    const auto elev = terrain_ElevationPlane(*terrain);
    const auto chars = terrain_CharMap(*terrain);
    std::set<uint32_t> colours;
    std::set<uint8_t> characters;
    // The elevation's second byte is compared with the water height. With a height of 40, an
    // elevation of 0x27FF gives 39 and counts as below, while 0x2800 gives 40 and counts as above.
    int below = 0, above = 0;
    // Samples every 97th cell instead of all of them. The same index is used for colour, elevation
    // and character, so the three planes must have the same number of cells.
    for (size_t i = 0; i < color.size(); i += 97) {
      colours.insert(color[i]);
      characters.insert(chars[i]);
      ((elev[i] >> 8 & 0xFF) < static_cast<uint32_t>(c.water_height) ? below : above)++;
    }
    EXPECT_GT(colours.size(), c.detail ? 1000u : 100u);
    EXPECT_GT(characters.size(), 40u);
    EXPECT_GT(below, 100) << "some water";
    // Land must make up roughly a third of the samples or more: with 300 below the water line,
    // above has to be at least 151.
    EXPECT_GT(above, below / 2) << "enough land";
    const auto tiles = terrain_DetailTiles(*terrain);
    // The tile memory tells whether detail was loaded: at least one value must differ from zero
    // with detail, and none may without it.
    const long zero = std::count(tiles.begin(), tiles.end(), 0u);
    if (c.detail) {
      EXPECT_LT(zero, static_cast<long>(tiles.size()));
    } else {
      EXPECT_EQ(zero, static_cast<long>(tiles.size()));
      // Without detail tiles, the lowest and the third byte of each sampled colour must be zero,
      // which leaves the second byte to carry the value.
      for (size_t i = 0; i < color.size(); i += 101) EXPECT_EQ(color[i] & 0xFF00FFu, 0u);
    }
  }
}

TEST_F(Kit, ValleyColourMapIsABaselineJfifOfTheTerrainSize) {
  uint8_t* data = file_LoadFileEx("valley.jpg");
  ASSERT_NE(data, nullptr);
  std::span<const uint8_t> jpg(data, file_LastLoadedSize());
  int w = 0, h = 0;
  EXPECT_TRUE(jpeg_GetSize(jpg, &w, &h));
  EXPECT_EQ(w, TERRAIN_SIZE);
  EXPECT_EQ(h, TERRAIN_SIZE);
  // A JPEG file begins with the bytes FF D8. In a JFIF file the APP0 segment follows with a
  // two-byte marker and a two-byte length, which puts the identifier at offset 6. Comparing 5
  // bytes includes the zero that ends "JFIF".
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  EXPECT_EQ(std::memcmp(jpg.data() + 6, "JFIF", 5), 0);
  // jpg is only a view of this block, so the block is freed after the last read through it.
  mem_FreeMem(data);
}

// A mission file as read: text and the header's time.
struct SAMPLE_MISSION {
  std::string text;
  // Zeroed at the start because ReadSample sets only month, day, year, hour and minute; the
  // seconds and the other fields stay 0.
  std::tm time{};
};

// Reads the save time back from the mission's first line, so that the caller can hand the same
// time to the writer and get the same header. std::tm counts months from 0 and years from 1900, so
// month 3 becomes 2 and year 2001 becomes 101. A header in another form leaves the numbers not yet
// parsed at 0.
SAMPLE_MISSION ReadSample(const fs::path& path) {
  SAMPLE_MISSION m;
  m.text = test::ReadText(path);
  int month = 0, day = 0, year = 0, hour = 0, minute = 0;
  std::sscanf(m.text.c_str(), "// mission metafile, saved on %d/%d/%d, %d:%d", &month, &day, &year,
              &hour, &minute);
  m.time.tm_mon = month - 1;
  m.time.tm_mday = day;
  m.time.tm_year = year - 1900;
  m.time.tm_hour = hour;
  m.time.tm_min = minute;
  return m;
}

TEST_F(Kit, MissionsReadCompletelyAndWriteBackByteForByte) {
  // The second value is the exact item count to expect; 0 means that the count is not checked for
  // this mission.
  const std::pair<const char*, int> missions[] = {{"valley_patrol.mis", 0},
                                                  {"desert_5000.mis", 5000}};
  std::set<int> kinds_valley, kinds_desert;
  for (const auto& [name, items] : missions) {
    SCOPED_TRACE(name);
    const fs::path path = KitPath("missions") / name;
    auto page = testing_NewRecord();
    ASSERT_NE(page, nullptr);
    // Read without METAREAD_SKIP_TERRAIN, unlike in the later mission tests, because the colour
    // plane is looked at below.
    ASSERT_TRUE(mission_ReadText(*page, path.c_str()));
    if (items) {
      EXPECT_EQ(page->item_count, items);
    }
    EXPECT_GE(page->wind_count, 3);
    EXPECT_NE(page->briefing[0], 0);
    EXPECT_NE(terrain_ColorPlane(page->terrain)[12345], 0u) << "terrain loaded";
    // The kinds are kept apart by mission, since each of the two must contain every kind in the
    // list on its own.
    std::set<int>& kinds = std::string(name).starts_with("valley") ? kinds_valley : kinds_desert;
    for (int i = 0; i < page->item_count; ++i) {
      // Index 0 is the catalogue's not-found entry, so an item that has it carries a type id the
      // catalogue does not know.
      EXPECT_NE(page->items[i].def_index, 0) << "item " << i << " has an unknown type";
      kinds.insert(page->items[i].kind);
    }
    const SAMPLE_MISSION sample = ReadSample(path);
    // every block comes back, the wind segments included
    EXPECT_EQ(metawrite_Format(*page, sample.time), sample.text);
  }
  for (int kind : {1, 2, 3, 4, 5, 6, 8}) {
    EXPECT_TRUE(kinds_valley.count(kind)) << "valley lacks kind " << kind;
    EXPECT_TRUE(kinds_desert.count(kind)) << "desert lacks kind " << kind;
  }
}

// Everything the events editor and the listings show for the sample missions has its text.
TEST_F(Kit, EventsOfTheMissionsShowNoMissingText) {
  for (const char* name : {"valley_patrol.mis", "desert_5000.mis"}) {
    SCOPED_TRACE(name);
    auto page = testing_NewRecord();
    // The terrain is skipped because the phrases and pick lists checked here are texts only.
    ASSERT_TRUE(
        mission_ReadText(*page, (KitPath("missions") / name).c_str(), METAREAD_SKIP_TERRAIN));
    // Collects the texts of one mission first and searches them together at the end, so one bad
    // text does not hide the others: the check is not fatal and prints each offender.
    std::vector<std::string> shown;
    for (int e = 0; e < page->event_count; ++e) {
      const MIS_EVENT& ev = page->events[e];
      for (int t = 0; t < ev.trigger_count; ++t) {
        const MIS_TRIGGER& tr = ev.triggers[t];
        // The second argument tells whether this is the event's last trigger. Below, values[1]
        // selects the trigger's class and values[2] the condition within it; the actions use the
        // same two positions for type and subtype.
        shown.push_back(event_TriggerPhrase(tr, t == ev.trigger_count - 1));
        shown.push_back(event_TriggerClassName(tr.values[1]));
        shown.push_back(event_ConditionName(tr.values[1], tr.values[2]));
        for (const EVENT_VAR_SLOT& s : event_TriggerSlots(tr.values[1], tr.values[2]).slots)
          shown.push_back(s.label);
      }
      for (int a = 0; a < ev.action_count; ++a) {
        const MIS_ACTION& ac = ev.actions[a];
        shown.push_back(event_ActionPhrase(ac));
        shown.push_back(event_ActionTypeName(ac.values[1]));
        shown.push_back(event_SubtypeName(ac.values[1], ac.values[2]));
        for (const EVENT_VAR_SLOT& s : event_ActionSlots(ac.values[1], ac.values[2]).slots)
          shown.push_back(s.label);
      }
    }
    // Steps through the pick lists by number, so the enumerators from EVENT_PICK_GROUPS to
    // EVENT_PICK_WEAPONS must stay consecutive. A list added outside that range would not be
    // checked.
    for (int list = EVENT_PICK_GROUPS; list <= EVENT_PICK_WEAPONS; ++list)
      for (const EVENT_PICK_ENTRY& e : event_PickEntries(static_cast<EVENT_PICK_LIST>(list), *page))
        shown.push_back(e.text);
    // Without this, missions that had lost their events would pass, as there would be hardly any
    // text to search.
    EXPECT_GT(shown.size(), 100u);
    for (const std::string& s : shown) EXPECT_EQ(s.find(TEXT_BAD_STRING), std::string::npos) << s;
  }
}

// datakit stores what the product's writer makes of each mission; it is the kit's own
// expansion of the source, byte for byte.
TEST_F(Kit, MissionsAreTheKitsExpansionOfTheirSources) {
  // The types come from the plain catalogue in the source tree, not from the scrambled copy in the
  // mounted archive.
  const std::vector<KIT_TYPE> types =
      kit_ReadCatalogue(test::ReadText(test::SourceDir() / "data/items/items.def"));
  int sources = 0;
  for (const auto& e : fs::directory_iterator(test::SourceDir() / "data/missions")) {
    if (e.path().extension() != ".src") continue;
    std::string text, error;
    ASSERT_TRUE(kit_MakeMission(test::ReadText(e.path()), types, text, error)) << error;
    // A source x.src is compared with x.mis in the sample folder. EXPECT_TRUE on the comparison
    // prints only the path on failure, where EXPECT_EQ would print both mission texts.
    EXPECT_TRUE(text == test::ReadText(KitPath("missions") / (e.path().stem().string() + ".mis")))
        << e.path();
    ++sources;
  }
  // An empty or wrong source folder would otherwise pass without a comparison.
  EXPECT_GE(sources, 2);
}

// The small mission fits the game's category limits; the large one has more decorations and
// buildings than the game takes (and only that), for the export's warning path.
TEST_F(Kit, MissionsExportWithinTheLimitsOrWithTheDecorationWarning) {
  // The second value is the exact number of warnings the export must report.
  const std::pair<const char*, size_t> missions[] = {{"valley_patrol.mis", 0},
                                                     {"desert_5000.mis", 1}};
  for (const auto& [name, warnings] : missions) {
    SCOPED_TRACE(name);
    auto page = testing_NewRecord();
    ASSERT_TRUE(
        mission_ReadText(*page, (KitPath("missions") / name).c_str(), METAREAD_SKIP_TERRAIN));
    // A new report for each mission, so that the warnings of one are not counted for the next. The
    // export must give text in both cases: a warning does not stop it.
    REPORT report;
    EXPECT_FALSE(export_Build(*page, &report).empty());
    EXPECT_EQ(report.warnings.size(), warnings);
  }
}

TEST_F(Kit, MissionsTogetherUseEveryKeywordTheWriterWrites) {
  // The missions are joined into one text, so a keyword has to occur in at least one of them, not
  // in each.
  std::string all;
  for (const auto& e : fs::directory_iterator(KitPath("missions")))
    if (e.path().extension() == ".mis") all += test::ReadText(e.path());
  // The indent is part of what is searched for, and the loop puts a newline in front. This way "
  // id " does not match inside "  type_id ", and "  wind " is told from "begin wind ". The blink
  // lines are listed with one space because that is how they must appear.
  const char* lines[] = {"begin general_information",
                         "  file_version ",
                         "  name \"",
                         "  designer \"",
                         "  terrain ",
                         "  cnv_file ",
                         "  tt_file ",
                         "  terrain_color ",
                         "  attrib ",
                         "  visible_if ",
                         "  notvisible_if ",
                         "  arty ",
                         "  water_level ",
                         "  fog_level ",
                         "  fog_color ",
                         "  weather_type ",
                         "  lowest_elev ",
                         "  num_items ",
                         "  num_events ",
                         "  subgoals_win ",
                         "  subgoals_lose ",
                         "  sunset ",
                         "  default_loadout ",
                         "  teammate ",
                         "  wind ",
                         "  wp_names_blue ",
                         "  wp_names_red ",
                         "end general_information",
                         "begin briefing",
                         "  brief \"",
                         "endbriefing",
                         "begin areatrig ",
                         "  description \"",
                         "  color ",
                         "end areatrig",
                         "begin waypoint ",
                         "end waypoint",
                         "begin group ",
                         "  commander ",
                         "end group",
                         "begin wav_list ",
                         "  file_name \"",
                         "end wav_list",
                         "begin layer ",
                         "  color \"",
                         "end layer",
                         "begin event ",
                         "  reset_value ",
                         "  delay_value ",
                         "  begin triggers ",
                         "  end triggers",
                         "  begin actions ",
                         "  end actions",
                         "end event",
                         "begin item ",
                         "  type_id ",
                         "  id ",
                         "  position ",
                         "  facing ",
                         "  team ",
                         "  map_symbol ",
                         "  name_index ",
                         "  bmsi_attributes ",
                         "  nolessthan ",
                         "  nomorethan ",
                         "  weapon_type ",
                         "  sweapon_type ",
                         "  grenades ",
                         "  group_id ",
                         "  group_rel ",
                         "  waypoint_id ",
                         "  wpnumber ",
                         "  wpdistance ",
                         "  wpgoal0 ",
                         "  wpgoal1 ",
                         "  wpgoal2 ",
                         "  wpgoal3 ",
                         "  ttoolindex ",
                         "  fov ",
                         "  attributes ",
                         "  layer ",
                         "  alert_state ",
                         "  obliqueness ",
                         "  waccuracy2 ",
                         "  perception2 ",
                         "  perfectionist2 ",
                         "  movetimer ",
                         "  crouchtimer ",
                         "  shoottimer ",
                         "  attention ",
                         "  advancetimer ",
                         "  edistances ",
                         " blink_group_a ",
                         " blink_group_b ",
                         " blink_parent_a ",
                         " blink_parent_b ",
                         "end item",
                         "begin wind "};
  for (const char* l : lines) EXPECT_NE(all.find(std::string("\n") + l), std::string::npos) << l;
}

TEST_F(Kit, DatakitRebuildsTheSameBytes) {
  test::TempDir out;
  const fs::path datakit = test::BinDir() / "datakit";
  ASSERT_TRUE(fs::exists(datakit));
  const std::string command =
      datakit.string() + " " + (test::SourceDir() / "data").string() + " " + out.path.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  int files = 0;
  // Goes through the rebuilt files and compares each with its namesake in the sample folder. A
  // file that exists only in the sample folder is not noticed here;
  // ARunIntoAFolderKeepsItsOwnFiles compares the two listings.
  for (const auto& e : fs::recursive_directory_iterator(out.path)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), out.path);
    EXPECT_TRUE(Slurp(e.path()) == Slurp(KitPath(rel.string()))) << rel;
    ++files;
  }
  EXPECT_GE(files, 8);
}

// The files below a folder, relative to it, sorted.
std::vector<std::string> Listing(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(e.path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

// A run that fails half-way (a terrain source missing, after the tables and the catalogue
// were written) leaves the output folder as it was: absent, or with its own files unchanged;
// and nothing beside it.
TEST(KitRun, AFailedRunLeavesNoHalfWrittenFolder) {
  const fs::path datakit = test::BinDir() / "datakit";
  ASSERT_TRUE(fs::exists(datakit));
  for (const bool existing : {false, true}) {
    test::TempDir tmp;
    // Works on a copy of the sources, so that a terrain file can be removed without touching the
    // real ones.
    fs::copy(test::SourceDir() / "data", tmp / "src", fs::copy_options::recursive);
    fs::remove(tmp / "src/terrains/marsh.trn");
    const fs::path out = tmp / "out";
    if (existing) {
      fs::create_directories(out);
      test::WriteText(out / "mine.txt", "my own file");
    }
    // The error output goes to a file in the temporary folder, where the test can look for the
    // name of the missing source.
    const std::string command = datakit.string() + " " + (tmp / "src").string() + " " +
                                out.string() + " 2>" + (tmp / "err.txt").string();
    const int rc = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. The two macros take it apart, so a
    // program ended by a signal is not mistaken for one that reported failure with code 1.
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << existing;
    EXPECT_NE(test::ReadText(tmp / "err.txt").find("marsh.trn"), std::string::npos);
    // Removes what the test itself put beside the output folder, so that the listing below shows
    // only what datakit left behind.
    fs::remove(tmp / "err.txt");
    fs::remove_all(tmp / "src");
    if (existing) {
      EXPECT_EQ(Listing(tmp.path), (std::vector<std::string>{"out", "out/mine.txt"}));
      EXPECT_EQ(test::ReadText(out / "mine.txt"), "my own file");
    } else {
      // An empty listing means that the output folder was not created and that no temporary folder
      // remains.
      EXPECT_EQ(Listing(tmp.path), std::vector<std::string>{});
    }
  }
}

// Into a folder that exists, a complete run replaces the kit's files, keeps the folder's own
// and removes the missions whose source is gone.
TEST(KitRun, ARunIntoAFolderKeepsItsOwnFiles) {
  const fs::path datakit = test::BinDir() / "datakit";
  ASSERT_TRUE(fs::exists(datakit));
  test::TempDir tmp;
  const fs::path out = tmp / "out";
  // Prepares one file for each outcome: mine.txt is to be kept, text.bin to be replaced and
  // gone.mis to be removed.
  fs::create_directories(out / "missions");
  test::WriteText(out / "mine.txt", "my own file");
  test::WriteText(out / "text.bin", "old");
  test::WriteText(out / "missions/gone.mis", "a mission whose source is gone");
  const std::string command =
      datakit.string() + " " + (test::SourceDir() / "data").string() + " " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::ReadText(out / "mine.txt"), "my own file");
  EXPECT_TRUE(Slurp(out / "text.bin") == Slurp(KitPath("text.bin")));
  EXPECT_FALSE(fs::exists(out / "missions/gone.mis"));
  EXPECT_TRUE(fs::exists(out / "missions/valley_patrol.mis"));
  // the kit's files (the sample folder's, but for the build's stamp) and mine.txt, nothing more
  std::vector<std::string> want = Listing(test::SampleDataDir());
  want.erase(std::remove(want.begin(), want.end(), ".stamp"), want.end());
  want.push_back("mine.txt");
  // mine.txt was added at the end, while Listing returns sorted names, so the list is sorted again
  // before the comparison.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Listing(out), want);
  // Seen from the parent folder, the listing has the same entries plus "out" itself, hence the +
  // 1. A larger count would mean that something was left next to it.
  EXPECT_EQ(Listing(tmp.path).size(), want.size() + 1) << "nothing beside out";
}

}  // namespace
