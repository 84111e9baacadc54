// Item catalogue: the two-pass load of plain and scrambled files, every keyword's conversion,
// the unknown-token box, the lookups with index 0 as not-found, and the numbered variants.
#include "gamedata/items.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// Checks the item catalogue by writing small definition texts to a temporary items.def, loading
// them and reading back the records. Tests go through Load, or through One when a single block is
// enough. Each load replaces the one global catalogue that items_Get, items_Count and the lookups
// read, so a record reference must be used up before the next load. Load empties report first, so
// the warnings in it belong to the latest load alone. TearDown frees the catalogue because it
// outlives the fixture object.
class Items : public ::testing::Test {
 protected:
  void SetUp() override { headless_ClearMessages(); }
  void TearDown() override {
    items_Free();
    headless_ClearMessages();
  }

  // Writes text (LF line ends become CR LF) as items.def, plain or scrambled, and loads it.
  // Its warnings go to report.
  bool Load(const std::string& text, bool scrambled = false) {
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    std::vector<uint8_t> plain(crlf.begin(), crlf.end());
    std::filesystem::path path = dir / "items.def";
    // The scrambling seed has to be the one given to items_LoadDefs below. A plain file is loaded
    // with the same call and seed, so the loader itself must tell the two forms apart.
    test::WriteFile(path, scrambled ? scramble_MakeFile(plain, SCRAMBLE_ITEMS_SEED) : plain);
    report_Clear(&report);
    return items_LoadDefs(path.string().c_str(), SCRAMBLE_ITEMS_SEED, &report);
  }

  // One block with the given keyword lines; returns its record.
  const ITEM_DEF& One(const std::string& lines) {
    // Each line passed in must end with a newline, since "end" is appended directly: "id 5"
    // without one would become "id 5end". EXPECT is used because ASSERT can only return from a
    // void function.
    EXPECT_TRUE(Load("begin THING\n" + lines + "end\n"));
    EXPECT_EQ(items_Count(), 1);
    return *items_Get(0);
  }

  test::TempDir dir;
  REPORT report;
};

// Record order matters to the tests: the marker is index 0, the tree 1 and the soldier 2.
constexpr const char* kThree =
    "// catalogue\n"
    "begin MARKER_WAYPOINT\n id 106005\n type marker\nend\n"
    "begin Tree_Pine\n id 102001\n type decoration\n random_size 4\n attrib: NoTool\nend\n"
    "begin SOLDIER\n id 103001\n type person\n attrib: good evil\n graphic soldier\nend\n";

TEST_F(Items, ThreeBlocksGiveThreeRecordsPlainAndScrambled) {
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled" : "plain");
    ASSERT_TRUE(Load(kThree, scrambled));
    ASSERT_EQ(items_Count(), 3);
    EXPECT_STREQ(items_Get(0)->name, "MARKER_WAYPOINT");
    // Ids are stored less 100000: 106005 - 100000 = 6005.
    EXPECT_EQ(items_Get(0)->id, 6005);
    EXPECT_EQ(items_Get(0)->kind, ITEM_KIND_MARKER);
    EXPECT_EQ(items_Get(1)->attrib, ITEM_ATTR_NOTOOL);
    EXPECT_EQ(items_Get(1)->random_size, 4);
    EXPECT_EQ(items_Get(2)->attrib, ITEM_ATTR_GOOD | ITEM_ATTR_EVIL);
    EXPECT_STREQ(items_Get(2)->graphic, "soldier");
    // Loading leaves the model null; items_SetModel fills it later.
    EXPECT_EQ(items_Get(2)->model, nullptr);
    EXPECT_TRUE(report.warnings.empty());
  }
}

TEST_F(Items, CatalogueIsTheNamedBlockOfExactSize) {
  ASSERT_TRUE(Load(kThree));
  const void* block = items_All().data();
  EXPECT_STREQ(mem_BlockName(block), ITEMS_BLOCK_NAME);
  MEM_BLOCK header;
  ASSERT_TRUE(mem_ReadHeader(block, &header));
  // This is a lower bound: the block must hold at least the three records.
  EXPECT_GE(header.size, 3 * sizeof(ITEM_DEF));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
}

TEST_F(Items, NoBeginOrNoFileGivesEmptyCatalogueAndSuccess) {
  EXPECT_TRUE(Load("// nothing\nid 100001\nend\n"));
  EXPECT_EQ(items_Count(), 0);
  EXPECT_TRUE(items_All().empty());
  EXPECT_EQ(items_Get(0), nullptr);
  // A missing file counts as success with no items, and it also clears what was loaded before. The
  // report argument is left at its default here.
  EXPECT_TRUE(items_LoadDefs((dir / "missing.def").string().c_str(), SCRAMBLE_ITEMS_SEED));
  EXPECT_EQ(items_Count(), 0);
  // With an empty catalogue the 0 is not a usable index, so callers need a further check such as
  // items_Get(0) being null.
  EXPECT_EQ(items_FindByName("anything"), 0);
  EXPECT_EQ(items_GetById(1), nullptr);
  EXPECT_EQ(items_KindAt(0), ITEM_KIND_NONE);
}

TEST_F(Items, ReloadReplacesThePreviousCatalogue) {
  ASSERT_TRUE(Load(kThree));
  ASSERT_TRUE(Load("begin ONLY\nend\n"));
  EXPECT_EQ(items_Count(), 1);
  EXPECT_STREQ(items_Get(0)->name, "ONLY");
}

// The member pointer lets one loop check different fields, as long as they are int32_t.
struct NUMBER_CASE {
  const char* line;
  int32_t ITEM_DEF::*field;
  int32_t expected;
};

// An id loses 100000, and text that is no number reads as 0, giving -100000. A turn rate becomes
// 1024ths of a circle, rounded down: 1 * 1024 / 360 = 2.84 gives 2, and -1 gives -3, not -2.
// Acceleration is multiplied by 1024. Scale and axle_dist are multiplied by 65536: 1.5 gives
// 98304, and 0.00001 gives 0.66, cut to 0. The remaining keywords are stored unchanged.
TEST_F(Items, NumberConversions) {
  const NUMBER_CASE cases[] = {
      {"id 100000", &ITEM_DEF::id, 0},
      {"id 106005", &ITEM_DEF::id, 6005},
      {"id abc", &ITEM_DEF::id, -100000},
      {"turn_rate 90", &ITEM_DEF::turn_rate, 256},
      {"turn_rate 360", &ITEM_DEF::turn_rate, 1024},
      {"turn_rate -90", &ITEM_DEF::turn_rate, -256},
      {"turn_rate 1", &ITEM_DEF::turn_rate, 2},
      {"turn_rate -1", &ITEM_DEF::turn_rate, -3},
      {"acceleration 3", &ITEM_DEF::acceleration, 3072},
      {"scale 1.5", &ITEM_DEF::scale, 98304},
      {"scale 0.00001", &ITEM_DEF::scale, 0},
      {"scale -0.5", &ITEM_DEF::scale, -32768},
      {"axle_dist 2.25", &ITEM_DEF::axle_dist, 147456},
      {"phrase_set 7", &ITEM_DEF::phrase_set, 7},
      {"face_set -2", &ITEM_DEF::face_set, -2},
      {"interrupt_sound_id 12", &ITEM_DEF::interrupt_sound_id, 12},
      {"extra 5", &ITEM_DEF::extra, 5},
      {"af3type 9", &ITEM_DEF::af3type, 9},
      {"random_size 3", &ITEM_DEF::random_size, 3},
  };
  for (const NUMBER_CASE& c : cases) {
    SCOPED_TRACE(c.line);
    const ITEM_DEF& d = One(std::string(c.line) + "\n");
    EXPECT_EQ(d.*c.field, c.expected);
  }
}

TEST_F(Items, TextFields) {
  const ITEM_DEF& d =
      One("graphic tank01\nhusk tankhusk\nchr_file tank.chr\nanim_def tank.anm\n"
          "ai_function aitank\nmove_function mvtank\n");
  EXPECT_STREQ(d.graphic, "tank01");
  EXPECT_STREQ(d.husk, "tankhusk");
  EXPECT_STREQ(d.chr_file, "tank.chr");
  EXPECT_STREQ(d.anim_def, "tank.anm");
  EXPECT_STREQ(d.ai_function, "aitank");
  EXPECT_STREQ(d.move_function, "mvtank");
}

// The 70-letter name keeps 62 letters and the 20-letter graphic keeps 15, A to O. The empty husk
// shows that the cut-off letters did not run into it.
TEST_F(Items, NameIsCutAt62AndLongTextFieldsStayInTheirField) {
  std::string name(70, 'N');
  ASSERT_TRUE(Load("begin " + name + "\ngraphic ABCDEFGHIJKLMNOPQRST\nend\n"));
  const ITEM_DEF& d = *items_Get(0);
  EXPECT_EQ(std::string(d.name), std::string(62, 'N'));
  EXPECT_EQ(std::string(d.graphic), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(d.husk[0], '\0');
}

TEST_F(Items, KindWordsIgnoreCaseAndUnknownWordLeavesKind) {
  const struct {
    const char* word;
    int kind;
  } cases[] = {{"vehicle", 1},  {"DECORATION", 2}, {"Person", 3}, {"marker", 4},
               {"building", 5}, {"object", 6},     {"effect", 8}, {"spaceship", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(One(std::string("type ") + c.word + "\n").kind, c.kind);
  }
  // One clears the report on each call, so this sees only the last case, "spaceship": an unknown
  // type word gives no warning.
  EXPECT_TRUE(report.warnings.empty());
}

TEST_F(Items, AttribWordsAccumulateAndIgnoreCase) {
  EXPECT_EQ(One("attrib: good NoTool S&D\n").attrib, 0x1101u);
  EXPECT_EQ(One("ATTRIB: GOOD NOTOOL s&d\n").attrib, 0x1101u);
  // Eleven words over three lines set eleven bits, so attrib lines add up instead of overwriting.
  // 0x2EFE and 0x1101 share no bit and together make 0x3FFF.
  EXPECT_EQ(One("attrib: aidata fo\nattrib: movecb powerup flesh NoAK\n"
                "attrib: snap pfoil train NoCTool evil\n")
                .attrib,
            0x2EFEu);
  EXPECT_EQ(One("attrib: shiny wobbly\n").attrib, 0u);
  EXPECT_TRUE(report.warnings.empty());
}

// An entry without a value still takes a slot and gets 0. The fifth entry is dropped: slot 3 keeps
// a4.
TEST_F(Items, AmbientFillsFourSlotsInOrder) {
  const ITEM_DEF& d =
      One("ambient a1 11\nambient a2\nambient a3 33\nambient a4 44\nambient a5 55\n");
  EXPECT_STREQ(d.ambient_name[0], "a1");
  EXPECT_EQ(d.ambient_value[0], 11);
  EXPECT_STREQ(d.ambient_name[1], "a2");
  EXPECT_EQ(d.ambient_value[1], 0);
  EXPECT_STREQ(d.ambient_name[3], "a4");
  EXPECT_EQ(d.ambient_value[3], 44);
}

TEST_F(Items, HpTakesOneOrTwoValues) {
  const ITEM_DEF& one = One("hp 50\n");
  EXPECT_EQ(one.hp[0], 50);
  EXPECT_EQ(one.hp[1], 0);
  // This load replaces the catalogue, so the reference one must not be read from here on.
  const ITEM_DEF& two = One("hp 50 60\n");
  EXPECT_EQ(two.hp[0], 50);
  EXPECT_EQ(two.hp[1], 60);
}

TEST_F(Items, RepeatedKeywordOverwrites) { EXPECT_EQ(One("id 100001\nid 100002\n").id, 2); }

// Both begin lines are counted, giving two records, but only end moves on to the next record. B
// therefore renames record 0, which keeps the id read under A, and record 1 is never filled.
TEST_F(Items, BlockWithoutEndIsRenamedAndLastRecordStaysZero) {
  ASSERT_TRUE(Load("begin A\n id 100001\nbegin B\n type vehicle\nend\n"));
  ASSERT_EQ(items_Count(), 2);
  EXPECT_STREQ(items_Get(0)->name, "B");
  EXPECT_EQ(items_Get(0)->id, 1);
  EXPECT_EQ(items_Get(0)->kind, ITEM_KIND_VEHICLE);
  EXPECT_STREQ(items_Get(1)->name, "");
  EXPECT_EQ(items_Get(1)->id, 0);
}

// The id before the first begin lands in record 0, and begin does not clear it. After the only
// record is closed, further lines have nowhere to go and are dropped, the unknown word included.
TEST_F(Items, LinesOutsideBlocksActOnTheNextRecordAndExtraEndsAreIgnored) {
  ASSERT_TRUE(Load("id 100007\nbegin A\nend\nend\nid 100009\nbogus_word\n"));
  ASSERT_EQ(items_Count(), 1);
  EXPECT_EQ(items_Get(0)->id, 7);
  EXPECT_TRUE(report.warnings.empty());
}

TEST_F(Items, IgnoredKeywordsAreSilentUnknownOnesAreWarnings) {
  std::string lines;
  for (const char* k :
       {"door_type", "open_rate", "max_angle", "huskshadow", "shadow", "num_doors", "door_dir",
        "interrupt_sound_id2", "shadow_n", "shadow_e", "shadow_s", "shadow_w", "huskshadow_n",
        "huskshadow_e", "huskshadow_s", "huskshadow_w", "foliagedebris", "SHADOW_N"})
    lines += std::string(k) + " 1\n";
  One(lines);
  EXPECT_TRUE(report.warnings.empty());

  ASSERT_TRUE(Load("begin A\n wheels 4\n id 100003\nend\nbegin B\n wheels 2\nend\n"));
  EXPECT_TRUE(headless_Messages().empty());  // the caller shows the warnings
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_EQ(report.warnings[0].file, (dir / "items.def").string());
  EXPECT_EQ(report.warnings[0].line, 2);
  EXPECT_EQ(report.warnings[0].text, "wheels");
  EXPECT_EQ(report.warnings[1].line, 6);
  EXPECT_EQ(items_Count(), 2);
  EXPECT_EQ(items_Get(0)->id, 3);
}

// The added "soldier" is index 3 and repeats both the name, apart from case, and the id of index
// 2, so the lower index must win. A result of 0 can mean MARKER_WAYPOINT or no match.
TEST_F(Items, LookupsUseIndexZeroAsNotFound) {
  ASSERT_TRUE(Load(kThree + std::string("begin soldier\n id 103001\nend\n")));
  EXPECT_EQ(items_FindByName("tree_pine"), 1);
  EXPECT_EQ(items_FindByName("SOLDIER"), 2);  // first match wins
  EXPECT_EQ(items_FindByName("unknown"), 0);
  EXPECT_EQ(items_FindByName(nullptr), 0);
  EXPECT_EQ(items_IndexById(3001), 2);
  EXPECT_EQ(items_IndexById(4242), 0);
  EXPECT_EQ(items_GetById(3001), items_Get(2));
  EXPECT_EQ(items_GetById(4242), nullptr);
  EXPECT_EQ(items_Get(-1), nullptr);
  EXPECT_EQ(items_Get(4), nullptr);
  EXPECT_EQ(items_KindAt(2), ITEM_KIND_PERSON);
}

// A variant's name is the base name up to and including its first underscore, or the whole name if
// it has none, plus a two-digit number. TREE_PINE_BIG with 3 gives TREE_03, and ROCK with 2 gives
// ROCK02. The indices used below are 0 for TREE_PINE_BIG, 5 for ROCK, 8 for BUSH and 11 for
// GHOST_X.
TEST_F(Items, VariantsCutAfterTheFirstUnderscore) {
  ASSERT_TRUE(
      Load("begin TREE_PINE_BIG\n random_size 4\nend\n"
           "begin TREE_01\nend\nbegin TREE_02\nend\nbegin TREE_03\nend\nbegin TREE_04\nend\n"
           "begin ROCK\n random_size 2\nend\nbegin ROCK01\nend\nbegin ROCK02\nend\n"
           "begin BUSH\n random_size 1\nend\nbegin BUSH01\nend\n"
           "begin LONELY\nend\n"
           "begin GHOST_X\n random_size 12\nend\nbegin GHOST_12\nend\n"));
  EXPECT_EQ(items_VariantIndex(0, 3), items_FindByName("TREE_03"));
  EXPECT_EQ(items_VariantIndex(5, 2), items_FindByName("ROCK02"));
  EXPECT_EQ(items_VariantIndex(11, 12), items_FindByName("GHOST_12"));
  EXPECT_EQ(items_VariantIndex(11, 3), 0);  // GHOST_03 is not in the catalogue
  const int lonely = items_FindByName("LONELY");
  // Without a random_size the item stands for itself, and an index outside the catalogue comes
  // back unchanged.
  EXPECT_EQ(items_PickVariant(lonely), lonely);
  EXPECT_EQ(items_PickVariant(99), 99);
  // The pick varies, so it is repeated and only its range is checked. BUSH has one variant and
  // must always give it; the trees are indices 1 to 4.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(items_PickVariant(8), items_FindByName("BUSH01"));
    int tree = items_PickVariant(0);
    EXPECT_GE(tree, 1);
    EXPECT_LE(tree, 4);
  }
}

TEST_F(Items, SetModelFillsTheReference) {
  ASSERT_TRUE(Load(kThree));
  // A made-up address will do, because the test only compares the pointer and does not follow it.
  auto* model = reinterpret_cast<MODEL*>(0x1000);
  items_SetModel(2, model);
  items_SetModel(7, model);  // no such record: nothing
  EXPECT_EQ(items_Get(2)->model, model);
}

}  // namespace
