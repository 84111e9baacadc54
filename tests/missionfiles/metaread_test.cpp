// metaread_test.cpp -- the metafile reader: a round trip over every section, every keyword of
// its tables, the order rules, and damaged or out-of-range input.
#include "missionfiles/metaread.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "mf_fixture.h"
#include "missionfiles/metawrite.h"
#include "tests/missionfiles/item_fields.h"
#include "mission/testing.h"

namespace {

using mf::MissionFilesTest;

// Drives the text reader of mission files with small inputs and checks the page, the report and
// the messages it leaves behind. Read puts the text on disk, empties the report and reads the file
// back into the fixture's page. Tests then look at page and report, and OnlyMessage folds a single
// warning into one string. As the reader clears the page first, one test can call Read several
// times without carrying data over. The round trip goes the other way: it fills a page, writes it,
// reads it into a second record and compares the two.
class ReaderTest : public MissionFilesTest {
 protected:
  // Writes text (lines separated by "\n") and reads it into page without terrain, its warnings
  // into report.
  bool Read(const std::string& text) {
    test::WriteText(Path("in.mis"), text);
    // Starts from an empty report, since OnlyMessage needs exactly one warning and those of an
    // earlier Read in the same test would spoil the count.
    report = REPORT{};
    return mission_ReadText(*page, Path("in.mis").c_str(), METAREAD_SKIP_TERRAIN, &report);
  }
  // The only warning of the last Read as the editor's box shows it (the parser's caption, then
  // its text), or "" when there was none or several; the reader itself shows nothing.
  std::string OnlyMessage() const {
    // Returns a text that matches no expected warning, so a stray box fails the comparison and
    // names the cause. Read does not clear the message list; a loop that needs a fresh one calls
    // headless_ClearMessages itself.
    if (!headless_Messages().empty()) return "a message box was shown";
    const auto& w = report.warnings;
    return w.size() == 1 ? text_Get("Dialog Message", "ASCII_PARSE") + (": " + w[0].text) : "";
  }
  REPORT report;
};

// A page that uses every section and every field the metafile carries.
void FillEverySection(MISSION& p) {
  MIS_INFO& i = p.info;
  // The comma matters: the reader also splits values at commas, so this name survives the round
  // trip only if it is written as one quoted string.
  str_Copy(i.name, "Operation Long Name, with comma");
  str_Copy(i.designer, "Designer");
  str_Copy(i.terrain, "desert");
  str_Copy(i.cnv_file, "conv.cnv");
  str_Copy(i.tt_file, "tt.txt");
  i.terrain_color = 3;
  // Bit 31 is set, so the value lies above INT32_MAX and must come back as the same 32 bits.
  i.attrib = 0x81F00017u;
  i.visible_if = 0x40000002u;
  i.notvisible_if = 0x12345678u;
  i.arty = 4;
  i.water_level = -12;
  i.fog_level = 5;
  i.fog_color = 0xFF8000u;
  i.weather_type = 2;
  i.sunset = 6;
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
    // The bases lie ten apart and the class is added, so a value that lands in the wrong list or
    // class shows up: class 2 holds 32 as primary and 42 as secondary.
    i.loadout_sidearm[c] = 20 + c;
    i.loadout_primary[c] = 30 + c;
    i.loadout_secondary[c] = 40 + c;
    i.loadout_explosives[c] = 50 + c;
    i.loadout_auxiliary[c] = 60 + c;
  }
  i.teammate_primary = 7;
  i.teammate_secondary = 8;
  i.wind_speed = 45;
  i.wind_direction = 270;
  i.lowest_elev = -3;
  for (int k = 0; k < MIS_WP_NAMES; ++k) {
    i.wp_names_blue[k] = 100 + k;
    i.wp_names_red[k] = 200 + k;
  }
  for (int k = 0; k < MIS_SUBGOALS; ++k) {
    // The first win value is -1, so the sign has to survive the 8-bit field.
    p.subgoals_win[k] = static_cast<int8_t>(k - 1);
    p.subgoals_lose[k] = static_cast<int8_t>(10 * k);
  }
  std::string briefing;
  // Ten lines of 7 characters and fourteen of 8 make 182, below the 255 characters the reader
  // keeps, so nothing is cut here. The newlines have to survive a format that reads line by line.
  for (int k = 0; k < 24; ++k) briefing += "Line " + std::to_string(k) + "\n";
  str_Copy(p.briefing, briefing);

  p.item_count = 4;
  for (int n = 0; n < p.item_count; ++n) {
    MIS_ITEM& t = p.items[n];
    // Gives each item its own range of values: b is 1, 51, 101 and 151, and the offsets below stay
    // under 50. A field swapped with another, or taken from a neighbouring item, therefore
    // differs.
    int b = 1 + 50 * n;
    t.type_id = n == 0   ? ITEM_TYPE_WAYPOINT_MARKER
                : n == 1 ? ITEM_TYPE_AREA_TRIGGER_MARKER
                         : mf::kSoldier;
    t.id = 10 + n;
    t.position = {b, -b, b + 1};
    t.facing = b + 2;
    t.pitch = -(b + 3);
    t.team = b + 4;
    t.map_symbol = b + 5;
    t.bmsi_attributes = b + 6;
    t.nolessthan = b + 7;
    t.nomorethan = b + 8;
    t.name_index = b + 9;
    t.weapon_type = b + 10;
    t.sweapon_type = b + 11;
    t.group_id = 3;
    // Item 0 gets 5, the number of the waypoint list filled in below; item 1 likewise gets 9 as
    // wpnumber, the number of the area trigger filled in below.
    t.waypoint_id = n == 0 ? 5 : b + 12;
    t.wpnumber = n == 1 ? 9 : b + 13;
    t.wpdistance = b + 14;
    t.fov = b + 15;
    t.alert_state = b + 16;
    t.obliqueness = b + 17;
    t.movetimer = b + 18;
    t.crouchtimer = b + 19;
    t.shoottimer = b + 20;
    t.attention = b + 21;
    t.advancetimer = b + 22;
    t.waccuracy = b + 23;
    t.perception = b + 24;
    t.perfectionist = b + 25;
    t.edistances[0] = b + 26;
    t.edistances[1] = b + 27;
    // The casts wrap for the later items: for item 2, b + 28 is 129, which is kept as -127. The
    // 8-bit fields are thus tried with both signs.
    t.blink_parent_a = static_cast<int8_t>(b + 28);
    t.blink_parent_b = static_cast<int8_t>(-(b + 29));
    t.blink_group_a = static_cast<int8_t>(b + 30);
    t.blink_group_b = static_cast<int8_t>(b + 31);
    t.grenades = static_cast<int8_t>(b + 32);
    for (int k = 0; k < 4; ++k) t.wpgoal[k] = static_cast<int8_t>(b + 33 + k);
    t.attributes = b + 37;
    // The remainder keeps the number within layers 0 to 31; the four items get 1, 19, 5 and 23.
    t.layer = b % 32;
    t.group_rel = b + 38;
    t.ttoolindex = b + 39;
  }
  str_Copy(p.waypoints[5].description, "Patrol route");
  p.waypoints[5].attrib = 1;
  p.waypoints[5].color = 7;
  // 127 is the highest waypoint number the reader accepts. Groups, wav lists, layers and area
  // triggers below are likewise filled at their last slot, 63, 31, 31 and 99, to catch a loop that
  // stops one short.
  str_Copy(p.waypoints[127].description, "Last list");
  str_Copy(p.groups[3].description, "Alpha");
  p.groups[3].attrib = 3;
  p.groups[3].color = 4;
  p.groups[3].commander = 11;
  str_Copy(p.groups[63].description, "Omega");
  p.event_count = 3;
  for (int n = 0; n < p.event_count; ++n) {
    MIS_EVENT& e = p.events[n];
    str_Copy(e.name, "Event " + std::to_string(n));
    e.attrib = n;
    e.reset_value = n * 2;
    e.delay_value = -n;
    // Event 0 has no triggers and one action, event 1 has one and two, and event 2 fills both
    // lists to capacity, so empty, partly filled and full lists are covered.
    e.trigger_count = n == 2 ? MIS_MAX_TRIGGERS : n;
    e.action_count = n == 2 ? MIS_MAX_ACTIONS : n + 1;
    // The number tells where it belongs: 1000 * event + 10 * slot + value, so value 3 of trigger 0
    // in event 1 is 1003. Actions use the same numbers negated, which exposes a swap of the two
    // lists.
    for (int k = 0; k < e.trigger_count; ++k)
      for (int v = 0; v < MIS_EVENT_VALUES; ++v) e.triggers[k].values[v] = 1000 * n + 10 * k + v;
    for (int k = 0; k < e.action_count; ++k)
      for (int v = 0; v < MIS_EVENT_VALUES; ++v) e.actions[k].values[v] = -(1000 * n + 10 * k + v);
  }
  str_Copy(p.wav_lists[1].description, "Radio");
  str_Copy(p.wav_lists[1].file_name, "radio01.wav");
  // This list has a file name but no description, so the pair must be carried even when one half
  // is empty.
  str_Copy(p.wav_lists[31].file_name, "last.wav");
  str_Copy(p.layers[0].description, "Ground");
  p.layers[0].color = 22;
  str_Copy(p.layers[31].description, "Top");
  p.layers[31].color = 5;
  str_Copy(p.area_triggers[9].description, "Bridge");
  p.area_triggers[9].attrib = 2;
  p.area_triggers[9].color = 6;
  str_Copy(p.area_triggers[99].description, "Edge");
}

// The field table names every field of the item record: between its fields there is only the
// padding their alignment asks for.
TEST(ItemFields, CoverTheRecord) {
  // Works on a copy because the check below walks the record from its start and needs the fields
  // by offset, whatever order the table has.
  std::vector<mf::ITEM_FIELD> fields(std::begin(mf::kItemFields), std::end(mf::kItemFields));
  std::sort(fields.begin(), fields.end(),
            [](const mf::ITEM_FIELD& x, const mf::ITEM_FIELD& y) { return x.offset < y.offset; });
  // Rounds a position up to the next multiple of align: 5 with align 4 gives 8 / 4 * 4 = 8, and 8
  // stays 8.
  auto align_up = [](size_t at, size_t align) { return (at + align - 1) / align * align; };
  size_t end = 0;
  for (const mf::ITEM_FIELD& f : fields) {
    // A field must begin at the first aligned place after the one before it. If a 4-byte field
    // ends at 4 and the next 4-byte field begins at 8, four bytes are unaccounted for and the
    // message names the field after the gap.
    EXPECT_EQ(f.offset, align_up(end, f.align)) << "a field before " << f.name << " is missing";
    end = f.offset + f.size;
  }
  // The record's size is rounded up to its own alignment, so padding at the end is allowed but a
  // further field there is not.
  EXPECT_EQ(sizeof(MIS_ITEM), align_up(end, alignof(MIS_ITEM))) << "a field at the end is missing";
}

// Compares field by field instead of the records as raw memory, because the record read back also
// holds data the reader works out itself, such as an item's catalogue index and kind, which the
// filled page does not have set.
void ExpectSameCarriedFields(const MISSION& a, const MISSION& b) {
  const MIS_INFO& x = a.info;
  const MIS_INFO& y = b.info;
  EXPECT_STREQ(x.name, y.name);
  EXPECT_STREQ(x.designer, y.designer);
  EXPECT_STREQ(x.terrain, y.terrain);
  EXPECT_STREQ(x.cnv_file, y.cnv_file);
  EXPECT_STREQ(x.tt_file, y.tt_file);
  EXPECT_EQ(x.terrain_color, y.terrain_color);
  EXPECT_EQ(x.attrib, y.attrib);
  EXPECT_EQ(x.visible_if, y.visible_if);
  EXPECT_EQ(x.notvisible_if, y.notvisible_if);
  EXPECT_EQ(x.arty, y.arty);
  EXPECT_EQ(x.water_level, y.water_level);
  EXPECT_EQ(x.fog_level, y.fog_level);
  EXPECT_EQ(x.fog_color, y.fog_color);
  EXPECT_EQ(x.weather_type, y.weather_type);
  EXPECT_EQ(x.sunset, y.sunset);
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
    EXPECT_EQ(x.loadout_sidearm[c], y.loadout_sidearm[c]);
    EXPECT_EQ(x.loadout_primary[c], y.loadout_primary[c]);
    EXPECT_EQ(x.loadout_secondary[c], y.loadout_secondary[c]);
    EXPECT_EQ(x.loadout_explosives[c], y.loadout_explosives[c]);
    EXPECT_EQ(x.loadout_auxiliary[c], y.loadout_auxiliary[c]);
  }
  EXPECT_EQ(x.teammate_primary, y.teammate_primary);
  EXPECT_EQ(x.teammate_secondary, y.teammate_secondary);
  EXPECT_EQ(x.wind_speed, y.wind_speed);
  EXPECT_EQ(x.wind_direction, y.wind_direction);
  EXPECT_EQ(x.lowest_elev, y.lowest_elev);
  for (int k = 0; k < MIS_WP_NAMES; ++k) {
    EXPECT_EQ(x.wp_names_blue[k], y.wp_names_blue[k]);
    EXPECT_EQ(x.wp_names_red[k], y.wp_names_red[k]);
  }
  for (int k = 0; k < MIS_SUBGOALS; ++k) {
    EXPECT_EQ(a.subgoals_win[k], b.subgoals_win[k]);
    EXPECT_EQ(a.subgoals_lose[k], b.subgoals_lose[k]);
  }
  EXPECT_STREQ(a.briefing, b.briefing);
  // ASSERT leaves only this helper, not the calling test. It is used for the counts because the
  // loop below takes its length from one side alone.
  ASSERT_EQ(a.item_count, b.item_count);
  for (int n = 0; n < a.item_count; ++n) {
    SCOPED_TRACE(n);
    const MIS_ITEM& s = a.items[n];
    const MIS_ITEM& t = b.items[n];
    // Goes through the field table, so a carried field added to the table is compared without a
    // change here. Fields with another use are skipped, as they are not expected to match.
    for (const mf::ITEM_FIELD& f : mf::kItemFields) {
      if (f.use == mf::FIELD_CARRIED) {
        EXPECT_EQ(mf::FieldValue(s, f), mf::FieldValue(t, f)) << f.name;
      }
    }
  }
  // Covers the unused lists as well, so data that strays into a slot the file did not mention is
  // noticed.
  for (int n = 0; n < MIS_MAX_WAYPOINTS; ++n) {
    EXPECT_STREQ(a.waypoints[n].description, b.waypoints[n].description);
    EXPECT_EQ(a.waypoints[n].attrib, b.waypoints[n].attrib);
    EXPECT_EQ(a.waypoints[n].color, b.waypoints[n].color);
  }
  for (int n = 0; n < MIS_MAX_GROUPS; ++n) {
    EXPECT_STREQ(a.groups[n].description, b.groups[n].description);
    EXPECT_EQ(a.groups[n].attrib, b.groups[n].attrib);
    EXPECT_EQ(a.groups[n].color, b.groups[n].color);
    EXPECT_EQ(a.groups[n].commander, b.groups[n].commander);
  }
  ASSERT_EQ(a.event_count, b.event_count);
  // Runs over the whole capacity and not just event_count, so slots past the count must match too.
  for (int n = 0; n < MIS_MAX_EVENTS; ++n) {
    const MIS_EVENT& e = a.events[n];
    const MIS_EVENT& f = b.events[n];
    EXPECT_STREQ(e.name, f.name);
    EXPECT_EQ(e.attrib, f.attrib);
    EXPECT_EQ(e.reset_value, f.reset_value);
    EXPECT_EQ(e.delay_value, f.delay_value);
    EXPECT_EQ(e.trigger_count, f.trigger_count);
    EXPECT_EQ(e.action_count, f.action_count);
    // Compares the full arrays, including slots past trigger_count; the reader must leave those as
    // they are in a page that was never filled there.
    EXPECT_EQ(std::memcmp(e.triggers, f.triggers, sizeof e.triggers), 0) << n;
    EXPECT_EQ(std::memcmp(e.actions, f.actions, sizeof e.actions), 0) << n;
  }
  // Starts at 1 because the reader refuses list number 0.
  for (int n = 1; n < MIS_MAX_WAVLISTS; ++n) {
    EXPECT_STREQ(a.wav_lists[n].description, b.wav_lists[n].description);
    EXPECT_STREQ(a.wav_lists[n].file_name, b.wav_lists[n].file_name);
  }
  for (int n = 0; n < MIS_MAX_LAYERS; ++n) {
    EXPECT_STREQ(a.layers[n].description, b.layers[n].description);
    // A layer's colour has to match only if the layer has a description; for one without, the two
    // records may differ.
    if (a.layers[n].description[0]) {
      EXPECT_EQ(a.layers[n].color, b.layers[n].color);
    }
  }
  for (int n = 0; n < MIS_MAX_AREATRIGS; ++n) {
    EXPECT_STREQ(a.area_triggers[n].description, b.area_triggers[n].description);
    EXPECT_EQ(a.area_triggers[n].attrib, b.area_triggers[n].attrib);
    EXPECT_EQ(a.area_triggers[n].color, b.area_triggers[n].color);
  }
}

TEST_F(ReaderTest, RoundTripRestoresEveryCarriedField) {
  FillEverySection(*page);
  // The same fixed time is given to each write, so the byte comparison at the end cannot fail
  // because of the clock.
  ASSERT_TRUE(mission_WriteTextAt(*page, Path("a.mis").c_str(), mf::FixedTime()));
  // Reads into a separate record; reading back into page would clear the very data the result is
  // compared with.
  std::unique_ptr<MISSION> back = testing_NewRecord();
  ASSERT_TRUE(mission_ReadText(*back, Path("a.mis").c_str(), METAREAD_SKIP_TERRAIN));
  EXPECT_TRUE(headless_Messages().empty());
  ExpectSameCarriedFields(*page, *back);
  // the catalogue resolved every type
  EXPECT_EQ(back->items[0].def_index, items_IndexById(ITEM_TYPE_WAYPOINT_MARKER));
  EXPECT_EQ(back->items[2].kind, ITEM_KIND_PERSON);
  // Reading from a path does not store that path in the page.
  EXPECT_STREQ(back->info.file_path, "");
  // and writing it again gives the same bytes
  EXPECT_EQ(metawrite_Format(*back, mf::FixedTime()), metawrite_Format(*page, mf::FixedTime()));
}

// An empty general block still gives a usable mission: groups, loadouts and layer colours get
// their defaults although no keyword names them. The detail flag is 0 because Read skips the
// terrain.
TEST_F(ReaderTest, OnlyGeneralInformationGivesTheNewMissionDefaults) {
  ASSERT_TRUE(Read("// mission metafile\nbegin general_information\nend general_information\n"));
  EXPECT_EQ(page->item_count, 0);
  EXPECT_STREQ(page->groups[1].description, "Blue Players");
  EXPECT_STREQ(page->groups[2].description, "Red Players");
  EXPECT_EQ(page->info.loadout_primary[0], 3);
  EXPECT_EQ(page->layers[16].color, 1);
  EXPECT_EQ(page->terrain_detail, 0);
}

// The terrain is loaded after an accepted file, and after one cut short once its general
// information was read to its end; not when the cut falls inside that block.
TEST_F(ReaderTest, TerrainIsLoadedOnceTheGeneralInformationWasRead) {
  {
    // the terrain description is found through the file layer, relative to the current folder
    test::InDir in_dir(dir.path);
    test::WriteText(dir / "hill.trn", "terrain_name \"Hill\"\r\nwater_height 12\r\n");
    test::WriteText(dir / "in.mis", "begin general_information\nterrain hill\nend\n");
    EXPECT_TRUE(mission_ReadText(*page, "in.mis"));
    EXPECT_EQ(page->info.terrain_water_height, 12);
    EXPECT_STREQ(page->terrain.desc.terrain_name, "Hill");
    // The page still held height 12 from the read before; with the skip flag it is cleared and not
    // filled again, so 0 shows that no terrain was loaded.
    EXPECT_TRUE(mission_ReadText(*page, "in.mis", METAREAD_SKIP_TERRAIN));
    EXPECT_EQ(page->info.terrain_water_height, 0);
    // The general block is closed and the file ends inside an item. The read fails, yet the
    // terrain is loaded, so a caller that keeps the partial mission has its ground.
    test::WriteText(dir / "in.mis", "begin general_information\nterrain hill\nend\nbegin item 0\n");
    EXPECT_FALSE(mission_ReadText(*page, "in.mis"));
    EXPECT_EQ(page->info.terrain_water_height, 12);
    // Here the cut falls before the closing end, so the terrain name is read but not acted on.
    test::WriteText(dir / "in.mis", "begin general_information\nterrain hill\n");
    EXPECT_FALSE(mission_ReadText(*page, "in.mis"));
    EXPECT_EQ(page->info.terrain_water_height, 0);
  }
  // an empty terrain name loads the empty terrain: the detail flag is set again
  ASSERT_TRUE(Read("begin general_information\nend\n"));
  EXPECT_EQ(page->terrain_detail, 0);
  // Writes and reads directly because Read passes the skip flag, which would hide the load this
  // step is about.
  test::WriteText(Path("in.mis"), "begin general_information\nend\n");
  ASSERT_TRUE(mission_ReadText(*page, Path("in.mis").c_str()));
  EXPECT_EQ(page->terrain_detail, 1);
}

// An empty file has no bad line and no open block, so it counts as read. A file that can't be
// opened returns false and shows no box, even though no report is passed to take the failure.
TEST_F(ReaderTest, EmptyFileIsAcceptedAndMissingFileIsNot) {
  EXPECT_TRUE(Read(""));
  EXPECT_FALSE(mission_ReadText(*page, Path("nothing.mis").c_str(), METAREAD_SKIP_TERRAIN));
  EXPECT_TRUE(headless_Messages().empty());
}

TEST_F(ReaderTest, ReadingClearsThePageFirst) {
  page->item_count = 3;
  str_Copy(page->info.name, "old");
  ASSERT_TRUE(Read("begin general_information\nend\n"));
  EXPECT_EQ(page->item_count, 0);
  EXPECT_STREQ(page->info.name, "");
}

// Tries block and keyword names in mixed case, values split by blanks or commas, and keywords that
// are accepted but have no effect checked here, from mapkey_circle to time_limit. Those are
// covered by the read succeeding, since an unknown keyword in this block stops it.
TEST_F(ReaderTest, GeneralKeywordsIncludingIgnoredOnes) {
  ASSERT_TRUE(
      Read("BEGIN General_Information\n"
           "  File_Version 1\n"
           "  NAME \"Big Hill\"\n  designer Someone\n  terrain hills\n  cnv_file c.cnv\n"
           "  tt_file t.tt\n  terrain_color 2\n  attrib -1\n  visible_if 6\n  notvisible_if 8\n"
           "  arty 3\n  water_level 40\n  fog_level 7\n  fog_color 16711680\n  weather_type 1\n"
           "  sunset 9\n  lowest_elev -4\n  num_items 2\n  num_events 1\n"
           "  subgoals_win 1 -2 300 4\n  subgoals_lose 5,6,7,8\n"
           "  default_loadout 2 90 91 92 93 94\n  teammate 11 12\n  wind 13 14\n"
           "  wp_names_blue 1 2 3\n  wp_names_red 1 2 3 4 5 6 7 8 9 10\n"
           "  mapkey_circle 1\n  mapkey_fcircle 1\n  mapkey_diamond 1\n  mapkey_cross 1\n"
           "  attribA 1\n  attribB 1\n  attribN 1\n  default_equipment 1 2\n  loadout x\n"
           "  tank_loadout y\n  time_limit 30\n"
           "end\n"));
  const MIS_INFO& i = page->info;
  EXPECT_STREQ(i.name, "Big Hill");
  EXPECT_STREQ(i.designer, "Someone");
  EXPECT_STREQ(i.terrain, "hills");
  EXPECT_STREQ(i.cnv_file, "c.cnv");
  EXPECT_STREQ(i.tt_file, "t.tt");
  EXPECT_EQ(i.terrain_color, 2);
  // -1 read into an unsigned field sets all 32 bits.
  EXPECT_EQ(i.attrib, 0xFFFFFFFFu);
  EXPECT_EQ(i.visible_if, 6u);
  EXPECT_EQ(i.notvisible_if, 8u);
  EXPECT_EQ(i.arty, 3);
  EXPECT_EQ(i.water_level, 40);
  EXPECT_EQ(i.fog_level, 7);
  // The file holds colours in decimal: 16711680 is 0xFF0000.
  EXPECT_EQ(i.fog_color, 0xFF0000u);
  EXPECT_EQ(i.weather_type, 1);
  EXPECT_EQ(i.sunset, 9);
  EXPECT_EQ(i.lowest_elev, -4);
  // The counts come from num_items and num_events alone; no item or event block follows in this
  // text.
  EXPECT_EQ(page->item_count, 2);
  EXPECT_EQ(page->event_count, 1);
  EXPECT_EQ(page->subgoals_win[1], -2);
  // 300 is 0x12C, whose low byte 0x2C is 44.
  EXPECT_EQ(page->subgoals_win[2], 44);  // kept in 8 bits
  EXPECT_EQ(page->subgoals_lose[3], 8);
  // The first number of default_loadout is the class, here 2. The others follow in the order
  // primary, secondary, sidearm, explosives, auxiliary, which is not the order in which
  // FillEverySection sets the fields.
  EXPECT_EQ(i.loadout_primary[2], 90);
  EXPECT_EQ(i.loadout_secondary[2], 91);
  EXPECT_EQ(i.loadout_sidearm[2], 92);
  EXPECT_EQ(i.loadout_explosives[2], 93);
  EXPECT_EQ(i.loadout_auxiliary[2], 94);
  EXPECT_EQ(i.loadout_primary[1], 12);  // other classes keep their defaults
  EXPECT_EQ(i.teammate_primary, 11);
  EXPECT_EQ(i.teammate_secondary, 12);
  EXPECT_EQ(i.wind_speed, 13);
  EXPECT_EQ(i.wind_direction, 14);
  EXPECT_EQ(i.wp_names_blue[2], 3);
  // Three numbers fill the first three slots and the rest stay 0, so a short list is no error.
  EXPECT_EQ(i.wp_names_blue[3], 0);
  EXPECT_EQ(i.wp_names_red[7], 8);  // values beyond the eighth are ignored
  // the two items without blocks got ids
  EXPECT_EQ(page->items[0].id, 1);
  EXPECT_EQ(page->items[1].id, 2);
}

// Gives nearly each keyword its own number, so a value stored in the wrong field is seen. The
// keywords from name to loadout at the end of the block have no field checked here; they must
// merely not stop the read.
TEST_F(ReaderTest, ItemKeywordsIncludingAliasesAndIgnoredOnes) {
  ASSERT_TRUE(
      Read("begin general_information\n  file_version 2\n  num_items 1\nend\n"
           "begin item 0\n"
           "  type_id 3001\n  id 5\n  position 1 -2 3\n  facing 45 -10\n  alignment 2\n"
           "  map_symbol 3\n  bmsi_attributes 4\n  nolessthan 5\n  nomorethan 6\n  name_index 7\n"
           "  weapon_type 8\n  sweapon_type 9\n  group_id 10\n  group_rel 11\n  waypoint_id 12\n"
           "  wpnumber 13\n  wpdistance 14\n  ttoolindex 15\n  fov 16\n  alert_state 17\n"
           "  obliqueness 18\n  crouchtimer 19\n  shoottimer 20\n  attention 21\n"
           "  advancetimer 22\n  attributes 23\n  layer 24\n  movetimer 25\n"
           "  waccuracy 0.75\n  perception 0.29\n  perfectionist -0.5\n"
           "  edistances 26 27\n  grenades 28\n  wpgoal0 29\n  wpgoal1 30\n  wpgoal2 31\n"
           "  wpgoal3 32\n  blink_group 33\n  blink_group_b 34\n  blink_parent 35\n"
           "  blink_parent_b 36\n"
           "  name \"whatever\"\n  ai_name a\n  value 1\n  bumper 1\n  camo_type 1\n  speed 1\n"
           "  ai 1\n  advance 1\n  formation 1\n  icon_value 1\n  ammo_50_cal 1\n  ammo_tow 1\n"
           "  ammo_stinger 1\n  ammo_grenade 1\n  delay 1\n  smoke_time 1\n  name_override 1\n"
           "  loadout 1\n"
           "end item\n"));
  const MIS_ITEM& t = page->items[0];
  EXPECT_EQ(t.type_id, 3001);
  EXPECT_EQ(t.id, 5);
  EXPECT_EQ(t.position.x, 1);
  EXPECT_EQ(t.position.y, -2);
  EXPECT_EQ(t.position.z, 3);
  EXPECT_EQ(t.facing, 45);
  EXPECT_EQ(t.pitch, -10);
  // Set by the keyword alignment; team is accepted as a keyword too.
  EXPECT_EQ(t.team, 2);
  EXPECT_EQ(t.map_symbol, 3);
  EXPECT_EQ(t.bmsi_attributes, 4);
  EXPECT_EQ(t.nolessthan, 5);
  EXPECT_EQ(t.nomorethan, 6);
  EXPECT_EQ(t.name_index, 7);
  EXPECT_EQ(t.weapon_type, 8);
  EXPECT_EQ(t.sweapon_type, 9);
  EXPECT_EQ(t.group_id, 10);
  EXPECT_EQ(t.group_rel, 11);
  EXPECT_EQ(t.waypoint_id, 12);
  EXPECT_EQ(t.wpnumber, 13);
  EXPECT_EQ(t.wpdistance, 14);
  EXPECT_EQ(t.ttoolindex, 15);
  EXPECT_EQ(t.fov, 16);
  EXPECT_EQ(t.alert_state, 17);
  EXPECT_EQ(t.obliqueness, 18);
  EXPECT_EQ(t.crouchtimer, 19);
  EXPECT_EQ(t.shoottimer, 20);
  EXPECT_EQ(t.attention, 21);
  EXPECT_EQ(t.advancetimer, 22);
  EXPECT_EQ(t.attributes, 23);
  EXPECT_EQ(t.layer, 24);
  EXPECT_EQ(t.movetimer, 25);
  EXPECT_EQ(t.waccuracy, 75);
  // 0.29 * 100 in double arithmetic is just under 29, so multiplying and then dropping the
  // fraction would give 28.
  EXPECT_EQ(t.perception, 29);
  EXPECT_EQ(t.perfectionist, -50);
  EXPECT_EQ(t.edistances[0], 26);
  EXPECT_EQ(t.edistances[1], 27);
  EXPECT_EQ(t.grenades, 28);
  EXPECT_EQ(t.wpgoal[0], 29);
  EXPECT_EQ(t.wpgoal[3], 32);
  // blink_group and blink_parent without a suffix fill the a fields, and the names ending in _b
  // fill the b fields.
  EXPECT_EQ(t.blink_group_a, 33);
  EXPECT_EQ(t.blink_group_b, 34);
  EXPECT_EQ(t.blink_parent_a, 35);
  EXPECT_EQ(t.blink_parent_b, 36);
  EXPECT_EQ(t.kind, ITEM_KIND_PERSON);
  EXPECT_EQ(t.def_index, items_IndexById(3001));
}

// waccuracy takes a fraction and stores hundredths, while waccuracy2 takes the whole number as it
// is. Further decimals are dropped, not rounded: 0.999 gives 99. Text after a number is ignored,
// and a value that is no number gives 0.
TEST_F(ReaderTest, PercentAndPlainAccuracyKeywords) {
  struct CASE {
    const char* line;
    int expected;
  } cases[] = {
      {"waccuracy 0.5", 50},    {"waccuracy2 50", 50},   {"waccuracy 1", 100},
      {"waccuracy .25", 25},    {"waccuracy 0.999", 99}, {"waccuracy junk", 0},
      {"waccuracy -0.07", -7},  {"waccuracy 0.3x", 30},  {"waccuracy2 -3", -3},
      {"waccuracy2 12abc", 12},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.line);
    // There is no num_items here, so item_count stays 0, but the block still fills slot 0 of the
    // page.
    ASSERT_TRUE(Read(std::string("begin item 0\n") + c.line + "\nend\n"));
    EXPECT_EQ(page->items[0].waccuracy, c.expected);
  }
  ASSERT_TRUE(Read("begin item 0\nperception2 40\nperfectionist2 41\nend\n"));
  EXPECT_EQ(page->items[0].perception, 40);
  EXPECT_EQ(page->items[0].perfectionist, 41);
}

// The timer is dropped only if the file version is below 2 and the type is already known to be
// 6005 when movetimer is read. With movetimer first, the type is not yet known and the value
// stays. The order of the two lines in a file thus matters, and the table tries both orders for
// versions 1 and 2.
TEST_F(ReaderTest, MoveTimerOfOldWaypointMarkersIsIgnored) {
  struct CASE {
    int version;
    bool type_first;
    int expected;
  } cases[] = {{1, false, 5}, {1, true, 0}, {2, false, 5}, {2, true, 5}, {0, true, 0}};
  for (const CASE& c : cases) {
    std::string body = c.type_first ? "type_id 6005\nmovetimer 5\n" : "movetimer 5\ntype_id 6005\n";
    ASSERT_TRUE(Read("begin general_information\nfile_version " + std::to_string(c.version) +
                     "\nend\nbegin item 0\n" + body + "end item\n"));
    EXPECT_EQ(page->items[0].movetimer, c.expected) << c.version << " " << c.type_first;
  }
  // other types keep their move timer in old files
  ASSERT_TRUE(Read("begin item 0\ntype_id 3001\nmovetimer 5\nend\n"));
  // This text has no file_version, which counts as version 0, so the timer stays because of the
  // type and not because of the version.
  EXPECT_EQ(page->items[0].movetimer, 5);
}

// A facing line with one number is passed over whole: the second line changes neither facing nor
// pitch. This differs from position, where a single number sets x.
TEST_F(ReaderTest, FacingNeedsTwoValues) {
  ASSERT_TRUE(Read("begin item 0\nfacing 30 4\nfacing 90\nend\n"));
  EXPECT_EQ(page->items[0].facing, 30);
  EXPECT_EQ(page->items[0].pitch, 4);
}

// Covers blocks closed by a bare end as well as by end with the block's name, quoted strings with
// blanks or commas, and a quoted number. In a waypoint block speed is accepted without a field to
// check, and noloop 1 ends up in attrib as 1.
TEST_F(ReaderTest, SmallBlocksAndTheirKeywords) {
  ASSERT_TRUE(
      Read("begin waypoint 4\n description \"Route A\"\n color 3\n attrib 1\n"
           " speed 9\nend waypoint\n"
           "begin waypoint 5\n noloop 1\nend\n"
           "begin group 7\n description \"Team, Two\"\n attrib 2\n color 5\n"
           " commander 12\nend group\n"
           "begin wav_list 31\n description \"Radio\"\n file_name \"r 1.wav\"\nend\n"
           "begin layer 31\n description Top\n color \"6\"\nend\n"
           "begin areatrig 99\n description Edge\n color 8\n attrib 4\nend\n"));
  EXPECT_STREQ(page->waypoints[4].description, "Route A");
  EXPECT_EQ(page->waypoints[4].color, 3);
  EXPECT_EQ(page->waypoints[4].attrib, 1);
  EXPECT_EQ(page->waypoints[5].attrib, 1);
  EXPECT_STREQ(page->groups[7].description, "Team, Two");
  EXPECT_EQ(page->groups[7].attrib, 2);
  EXPECT_EQ(page->groups[7].color, 5);
  EXPECT_EQ(page->groups[7].commander, 12);
  EXPECT_STREQ(page->wav_lists[31].description, "Radio");
  EXPECT_STREQ(page->wav_lists[31].file_name, "r 1.wav");
  EXPECT_STREQ(page->layers[31].description, "Top");
  EXPECT_EQ(page->layers[31].color, 6);
  EXPECT_STREQ(page->area_triggers[99].description, "Edge");
  EXPECT_EQ(page->area_triggers[99].color, 8);
  EXPECT_EQ(page->area_triggers[99].attrib, 4);
}

// Each line of a list goes to the next slot, and values missing at the end of a line are 0.
// Triggers store their numbers in the order written; actions do not, as the arrays below show.
TEST_F(ReaderTest, EventListsFillSlotsInOrder) {
  ASSERT_TRUE(
      Read("begin general_information\nnum_events 2\nend\n"
           "begin event 1\n name \"Go, now\"\n attrib 7\n reset_value 2\n"
           " delay_value 3\n"
           " begin triggers 2\n  1 2 3 4 5 6 7 8\n  9 10 11 12 13\n end triggers\n"
           " begin actions 2\n  0 1 3 4 5 6 2 7\n  10 11 13 14 15 16\n end actions\n"
           "end event\n"));
  const MIS_EVENT& e = page->events[1];
  EXPECT_STREQ(e.name, "Go, now");
  EXPECT_EQ(e.attrib, 7);
  EXPECT_EQ(e.reset_value, 2);
  EXPECT_EQ(e.delay_value, 3);
  EXPECT_EQ(e.trigger_count, 2);
  EXPECT_EQ(e.action_count, 2);
  const int t0[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int t1[8] = {9, 10, 11, 12, 13, 0, 0, 0};
  const int a0[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  const int a1[8] = {10, 11, 0, 13, 14, 15, 16, 0};  // six numbers: values 2 and 7 stay 0
  EXPECT_EQ(std::memcmp(e.triggers[0].values, t0, sizeof t0), 0);
  EXPECT_EQ(std::memcmp(e.triggers[1].values, t1, sizeof t1), 0);
  EXPECT_EQ(std::memcmp(e.actions[0].values, a0, sizeof a0), 0);
  EXPECT_EQ(std::memcmp(e.actions[1].values, a1, sizeof a1), 0);
}

TEST_F(ReaderTest, EventListsKeepAtMostTenAndCountsAreCut) {
  std::string lines;
  for (int k = 0; k < 12; ++k) lines += "  " + std::to_string(k + 1) + " 1 0 0 0 0 0 0\n";
  ASSERT_TRUE(Read("begin event 0\n begin triggers 12\n" + lines + " end triggers\n" +
                   " begin actions -4\n  1 2\n end\nend\n"));
  const MIS_EVENT& e = page->events[0];
  EXPECT_EQ(e.trigger_count, MIS_MAX_TRIGGERS);
  EXPECT_EQ(e.triggers[9].values[0], 10);
  // A negative count is raised to 0, as a count above the capacity is lowered to it.
  EXPECT_EQ(e.action_count, 0);
  EXPECT_EQ(e.actions[0].values[1], 2);  // the line is stored, the count says none
  // the next event's lists start at slot 0 again
  ASSERT_TRUE(
      Read("begin event 0\n begin triggers 1\n 5\n end\nend\n"
           "begin event 1\n begin triggers 1\n 6\n end\nend\n"));
  // If the slot position were carried over from event 0, this line would land in slot 1.
  EXPECT_EQ(page->events[1].triggers[0].values[0], 6);
}

// Inside a briefing the second token of a line is added to the text whatever the first token is,
// and only endbriefing closes the block. Each | becomes a newline.
TEST_F(ReaderTest, BriefingPiecesBecomeLinesAtTheEnd) {
  std::string piece(100, 'a');
  piece[10] = '|';
  ASSERT_TRUE(Read("begin briefing\n\n  brief \"" + piece + "\"\n  brief \"" + piece +
                   "\"\n  anything \"" + piece + "\"\nendbriefing\n"));
  // Three pieces of 100 characters make 300; the first two fit whole and 55 characters of the
  // third reach the limit of 255.
  std::string expected = piece + piece + piece.substr(0, 55);  // cut to 255 characters
  for (char& c : expected)
    if (c == '|') c = '\n';
  EXPECT_EQ(std::string(page->briefing), expected);
  // begin and end lines inside the briefing are text too, a line with one token adds nothing
  ASSERT_TRUE(Read("begin briefing\nbegin \"x|\"\nend y\nlonely\nendbriefing\n"));
  EXPECT_STREQ(page->briefing, "x\ny");
}

// Wind blocks form a linked list instead of filling numbered slots, so the number only decides
// whether the list starts anew. Unlike the item and general blocks, a wind block lets the unknown
// keyword colour pass.
TEST_F(ReaderTest, WindBlocksBuildTheList) {
  ASSERT_TRUE(
      Read("begin wind 2\n name gust\n start 10\n stop 4294967295\n heading 70000\n"
           " speed -3\n colour red\nend wind\n"));
  ASSERT_EQ(page->wind_count, 1);
  ASSERT_NE(page->winds, nullptr);
  EXPECT_STREQ(page->winds->name, "gust");
  EXPECT_EQ(page->winds->start, 10u);
  EXPECT_EQ(page->winds->stop, 4294967295u);
  // The heading keeps its low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(page->winds->heading, static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(page->winds->speed, -3);
  // number 1 starts a new list, other numbers append
  ASSERT_TRUE(
      Read("begin wind 3\nname a\nend\nbegin wind 1\nname b\nend\nbegin wind 7\nname c\n"
           "end\n"));
  // Wind 3 adds a, wind 1 discards it and adds b, and wind 7 adds c, which leaves two entries.
  ASSERT_EQ(page->wind_count, 2);
  EXPECT_STREQ(page->winds->name, "b");
  ASSERT_NE(page->winds->next, nullptr);
  EXPECT_STREQ(page->winds->next->name, "c");
}

// A type missing from the catalogue is no error: the item takes entry 0 and its kind, so def_index
// stays a valid index for code that looks the entry up.
TEST_F(ReaderTest, UnknownTypesGetTheFirstEntry) {
  ASSERT_TRUE(
      Read("begin general_information\nnum_items 1\nend\nbegin item 0\ntype_id 4242\n"
           "end\n"));
  EXPECT_EQ(page->items[0].def_index, 0);
  EXPECT_EQ(page->items[0].kind, items_Get(0)->kind);
  EXPECT_EQ(page->items[0].id, 1);
}

// Ids are given out after the whole file is read, counting up from the highest id in use. Item 0
// gets 10 although the 9 comes later in the file, and gaps below 9 are not filled.
TEST_F(ReaderTest, ZeroIdsGetTheNextFreeId) {
  ASSERT_TRUE(
      Read("begin general_information\nnum_items 3\nend\n"
           "begin item 0\nid 0\nend\nbegin item 1\nid 9\nend\nbegin item 2\nend\n"));
  EXPECT_EQ(page->items[0].id, 10);
  EXPECT_EQ(page->items[1].id, 9);
  EXPECT_EQ(page->items[2].id, 11);
}

// The count is limited at both ends, because loops over the items and events use it as their
// bound. The read itself still succeeds.
TEST_F(ReaderTest, CountsAboveTheCapacityAreCut) {
  ASSERT_TRUE(Read("begin general_information\nnum_items 6000\nnum_events 300\nend\n"));
  EXPECT_EQ(page->item_count, MIS_MAX_ITEMS);
  EXPECT_EQ(page->event_count, MIS_MAX_EVENTS);
  ASSERT_TRUE(Read("begin general_information\nnum_items -5\nnum_events -1\nend\n"));
  EXPECT_EQ(page->item_count, 0);
  EXPECT_EQ(page->event_count, 0);
}

// Lines the reader refuses: the parser's box names the line, the read fails, and what was read
// before stays.
TEST_F(ReaderTest, BadLinesStopTheRead) {
  // Pairs the numbers just outside each range. Items, events and layers count from 0, while
  // waypoints, groups, wav lists and area triggers count from 1, so 0 is refused for these. The
  // number becomes an index into the page's arrays, so it must be refused before anything is
  // stored.
  struct CASE {
    const char* bad_line;
  } cases[] = {
      {"begin item 5000"},
      {"begin item -1"},
      {"begin item 4294967296"},  // beyond 32 bits: not item 0
      {"begin waypoint 0"},
      {"begin waypoint 128"},
      {"begin event 256"},
      {"begin group 0"},
      {"begin group 64"},
      {"begin wav_list 0"},
      {"begin wav_list 32"},
      {"begin layer 32"},
      {"begin layer -1"},
      {"begin areatrig 0"},
      {"begin areatrig 100"},
      {"begin nonsense 1"},
      {"begin"},
      {"name \"top level\""},
      {"end"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.bad_line);
    headless_ClearMessages();
    EXPECT_FALSE(Read(std::string("begin general_information\nname Kept\nend\n") + c.bad_line +
                      "\nbegin group 5\nend\n"));
    EXPECT_EQ(OnlyMessage(),
              std::string("Parse error: Bad line 4: ") + c.bad_line + "\nFile: " + Path("in.mis"));
    EXPECT_STREQ(page->info.name, "Kept");
    EXPECT_EQ(page->groups[5].description[0], '\0');
  }
}

TEST_F(ReaderTest, BadLinesInsideBlocks) {
  // Each text has its bad line second. Some keywords are valid in another block but not in this
  // one, such as commander in a waypoint. The large numbers would pass if cut to 32 bits:
  // 4294967299 would become 3 and 4294967296 class 0. Item blocks do not nest; in an event, begin
  // needs triggers or actions.
  const char* cases[] = {
      "begin general_information\n  default_loadout 5 1 2 3 4 5\nend\n",
      "begin general_information\n  default_loadout -1 1 2 3 4 5\nend\n",
      "begin general_information\n  colour 5\nend\n",
      // numbers beyond 32 bits are bad values, not their low bits
      "begin general_information\n  num_items 4294967299\nend\n",
      "begin general_information\n  default_loadout 4294967296 1 2 3 4 5\nend\n",
      "begin item 0\n  type_id -2147483649\nend\n",
      "begin item 0\n  colour 5\nend\n",
      "begin item 0\n  begin item 1\nend\n",
      "begin waypoint 1\n  commander 3\nend\n",
      "begin group 1\n  noloop 3\nend\n",
      "begin wav_list 1\n  color 3\nend\n",
      "begin layer 1\n  attrib 3\nend\n",
      "begin areatrig 1\n  file_name x\nend\n",
      "begin event 0\n  begin conditions 3\nend\n",
      "begin event 0\n  begin\nend\n",
      "begin event 0\n  trigger 3\nend\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Read(text));
    EXPECT_TRUE(headless_Messages().empty());
    ASSERT_EQ(report.warnings.size(), 1u);
    // Finding the prefix at position 0 means the text starts with it; the rest of the line is left
    // open.
    EXPECT_EQ(report.warnings[0].text.rfind("Bad line 2: ", 0), 0u);
  }
  // the loadouts of the classes stay at their defaults
  EXPECT_EQ(page->info.loadout_primary[0], 3);
}

// A file that ends inside a block fails without a warning, as there is no line to blame. The
// caller can tell it from other failures only by the report's outcome.
TEST_F(ReaderTest, BlockLeftOpenFailsWithoutMessage) {
  for (const char* text :
       {"begin item 0\ntype_id 3001\n", "begin event 0\nbegin triggers 1\n1 2\n",
        "begin briefing\nbrief x\n", "begin wind 1\n", "begin general_information\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Read(text));
    EXPECT_TRUE(headless_Messages().empty());
    EXPECT_TRUE(report.warnings.empty());
  }
  EXPECT_EQ(page->terrain_detail, 0);  // no terrain load after a failed read
}

TEST_F(ReaderTest, CountsTellTheItemsStatedAndRead) {
  test::WriteText(Path("in.mis"),
                  "begin general_information\nnum_items 100000\nend\n"
                  "begin item 0\ntype_id 3001\nend\nbegin item 1\ntype_id 3001\nend\n");
  // items_stated holds the number as the file gives it, before it is cut to the capacity, and
  // items_read counts the item blocks read to their end. Comparing the two shows when a file
  // promises more than it holds.
  METAREAD_COUNTS counts{};
  ASSERT_TRUE(
      mission_ReadText(*page, Path("in.mis").c_str(), METAREAD_SKIP_TERRAIN, nullptr, &counts));
  EXPECT_EQ(counts.items_stated, 100000);
  EXPECT_EQ(counts.items_read, 2);
  EXPECT_EQ(page->item_count, MIS_MAX_ITEMS);  // the page itself holds what the file states
}

// With a report the read tells how it ended there, and the bad line is its warning, not a box.
TEST_F(ReaderTest, ReportTellsHowTheReadEnded) {
  struct CASE {
    const char* text;  // nullptr: no file
    METAREAD_RESULT outcome;
  } cases[] = {
      {"begin item 0\ntype_id 3001\nend\n", METAREAD_READ},
      {"", METAREAD_READ},
      {nullptr, METAREAD_CANT_OPEN},
      {"begin item 0\nnonsense 1\nend\n", METAREAD_BAD_LINE},
      {"begin item 0\ntype_id 3001\n", METAREAD_OPEN_BLOCK},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    // Removes the file of the previous case, or the case without a text would read that one
    // instead of failing to open.
    std::filesystem::remove(Path("in.mis"));
    if (c.text) test::WriteText(Path("in.mis"), c.text);
    headless_ClearMessages();
    // A fresh report for each case; it hides the fixture's member of the same name.
    REPORT report;
    bool read = mission_ReadText(*page, Path("in.mis").c_str(), METAREAD_SKIP_TERRAIN, &report);
    EXPECT_EQ(report.outcome, c.outcome);
    // The return value is true for METAREAD_READ alone; the other three outcomes give false.
    EXPECT_EQ(read, c.outcome == METAREAD_READ);
    EXPECT_TRUE(headless_Messages().empty());
    if (c.outcome != METAREAD_BAD_LINE) {
      EXPECT_TRUE(report.warnings.empty());
      continue;
    }
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].file, Path("in.mis"));
    EXPECT_EQ(report.warnings[0].line, 2);
    // The text goes on after the line break, so only its start is compared.
    EXPECT_EQ(report.warnings[0].text.rfind("Bad line 2: nonsense 1\n", 0), 0u)
        << report.warnings[0].text;
  }
}

// A read that stops early (cut short, or at a bad line) keeps the items read to their end, with
// their types resolved, and counts only those: no empty item is left to be saved. The counts
// tell the items stated and read.
TEST_F(ReaderTest, AReadStoppedEarlyKeepsOnlyTheItemsRead) {
  // States four items but holds two complete ones, so the stated count and the count read differ
  // in the cases built on it.
  const std::string head =
      "begin general_information\nnum_items 4\nend\n"
      "begin item 0\ntype_id 3001\nend\nbegin item 1\ntype_id 2001\nend\n";
  struct CASE {
    std::string text;
    METAREAD_RESULT outcome;
    int item_count, items_read;
  } cases[] = {
      {head + "begin item 2\ntype_id 3001\n", METAREAD_OPEN_BLOCK, 2, 2},
      {head + "begin item 2\nnonsense 1\nend\n", METAREAD_BAD_LINE, 2, 2},
      {head, METAREAD_READ, 4, 2},  // a whole file keeps the count it states
      {"begin item 0\ntype_id 3001\nend\n", METAREAD_READ, 0, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text);
    test::WriteText(Path("in.mis"), c.text);
    REPORT report;
    // Starting from -1 shows that the reader sets both counts itself, including to 0 when the file
    // states none.
    METAREAD_COUNTS counts{-1, -1};
    mission_ReadText(*page, Path("in.mis").c_str(), METAREAD_SKIP_TERRAIN, &report, &counts);
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(page->item_count, c.item_count);
    EXPECT_EQ(counts.items_stated, c.text.find("num_items") != std::string::npos ? 4 : 0);
    EXPECT_EQ(counts.items_read, c.items_read);
    // The case without num_items holds a single item, so the checks on item 1 do not apply.
    if (c.item_count < 2) continue;
    EXPECT_EQ(page->items[0].kind, ITEM_KIND_PERSON);
    EXPECT_EQ(page->items[1].kind, ITEM_KIND_DECORATION);
    // Neither block gives an id, so the ids are handed out even when the read stopped early.
    EXPECT_NE(page->items[1].id, 0);
  }
}

// A single slash also starts a comment line, and keywords match in capitals, on end lines as well.
// The commas in the position act as blanks.
TEST_F(ReaderTest, CommentsBlankLinesAndCaseAreAccepted) {
  ASSERT_TRUE(
      Read("// header\n\n   \n/ also a comment\nBEGIN ITEM 3\n  TYPE_ID 2001\n"
           "// inside\n  Position 5,6,7\nEND ITEM\n"));
  EXPECT_EQ(page->items[3].type_id, 2001);
  EXPECT_EQ(page->items[3].position.y, 6);
}

TEST_F(ReaderTest, LongStringsAreCutToTheirFields) {
  std::string long_name(300, 'n');
  ASSERT_TRUE(Read("begin general_information\nname \"" + long_name + "\"\nterrain " + long_name +
                   "\nend\nbegin wind 1\nname " + long_name + "\nend\n"));
  // One character less than the field's size, which leaves room for the closing zero.
  EXPECT_EQ(std::strlen(page->info.name), static_cast<size_t>(MIS_NAME_SIZE - 1));
  EXPECT_EQ(std::strlen(page->info.terrain), static_cast<size_t>(MIS_FILE_NAME_SIZE - 1));
  EXPECT_EQ(page->info.file_path[0], '\0');
  EXPECT_EQ(std::strlen(page->winds->name), static_cast<size_t>(MIS_WIND_NAME_SIZE - 1));
}

// A number may lie between -2147483648 and 4294967295; those above INT32_MAX keep their bits, so
// 4294967295 reads as -1. A keyword without its value is no error and leaves 0, and a leading plus
// is accepted.
TEST_F(ReaderTest, NumbersWithinThirtyTwoBitsAndMissingValuesRead) {
  ASSERT_TRUE(
      Read("begin item 0\nid 4294967295\nposition 7\nteam\ntype_id +12\n"
           "wpnumber -2147483648\nend\n"));
  EXPECT_EQ(page->items[0].id, -1);
  EXPECT_EQ(page->items[0].wpnumber, INT32_MIN);
  EXPECT_EQ(page->items[0].position.x, 7);
  EXPECT_EQ(page->items[0].position.y, 0);
  EXPECT_EQ(page->items[0].team, 0);
  EXPECT_EQ(page->items[0].type_id, 12);
}

// Calls the line handler directly, without a file. The state lives with the caller between lines,
// so it must be reset before each new file: a version left at 3 would make the movetimer rule
// treat an old file as a new one.
TEST_F(ReaderTest, HandlerStateIsResetByTheCaller) {
  METAREAD_STATE state;
  state.block = METAREAD_ITEM;
  state.number = 77;
  state.file_version = 3;
  metaread_ResetState(state);
  EXPECT_EQ(state.block, METAREAD_TOP);
  EXPECT_EQ(state.number, 0);
  EXPECT_EQ(state.file_version, 0);
  EXPECT_EQ(state.wind, nullptr);
  // Null in place of tokens gives 0 while no block is open and 1 while one is, as the last check
  // shows. This matches the failure of a file that ends inside a block.
  EXPECT_EQ(metaread_HandleLine(*page, state, nullptr), 0);
  ASCII_TOKENS t = ascii_Tokenize("begin item 4");
  EXPECT_EQ(metaread_HandleLine(*page, state, &t), 0);
  EXPECT_EQ(state.block, METAREAD_ITEM);
  EXPECT_EQ(state.number, 4);
  EXPECT_EQ(metaread_HandleLine(*page, state, nullptr), 1);
}

}  // namespace
