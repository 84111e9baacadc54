// metawrite_test.cpp -- the metafile writer: exact bytes of each section, the header's time,
// and atomic saving.
#include "missionfiles/metawrite.h"

#include <filesystem>

#include "foundation/savefile.h"
#include "mission/itemedit.h"
#include "mission/testing.h"
#include "mf_fixture.h"
#include "missionfiles/metaread.h"

namespace {

using mf::MissionFilesTest;

// Windows-style line ends, as the writer stores them.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // The input must hold bare \n ends only: "a\nb" becomes "a\r\nb", but a \r\n already in the
    // text would come out as \r\r\n and no comparison would match.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The block for a page with nothing set. Unlike an item, it keeps its zero lines, so each key is
// present. An empty name or designer shows as "", while an empty terrain, cnv_file or tt_file
// leaves the key and one trailing blank; trimming that blank breaks the byte comparison.
const std::string kNewPageGeneral =
    "begin general_information\n"
    "  file_version 2\n"
    "  name \"\"\n"
    "  designer \"\"\n"
    "  terrain \n"
    "  cnv_file \n"
    "  tt_file \n"
    "  terrain_color 0\n"
    "  attrib 0\n"
    "  visible_if 0\n"
    "  notvisible_if 0\n"
    "  arty 0\n"
    "  water_level 0\n"
    "  fog_level 0\n"
    "  fog_color 0\n"
    "  weather_type 0\n"
    "  lowest_elev 0\n"
    "  num_items 0\n"
    "  num_events 0\n"
    "  subgoals_win -1 -1 -1 -1\n"
    "  subgoals_lose -1 -1 -1 -1\n"
    "  sunset 0\n"
    "  default_loadout 0 3 16 26 30 37\n"
    "  default_loadout 1 12 16 26 30 37\n"
    "  default_loadout 2 13 16 26 30 37\n"
    "  default_loadout 3 13 16 26 30 37\n"
    "  default_loadout 4 13 16 26 30 37\n"
    "  teammate 0 0\n"
    "  wind 0 0\n"
    "  wp_names_blue 0 0 0 0 0 0 0 0\n"
    "  wp_names_red 0 0 0 0 0 0 0 0\n"
    "end general_information\n\n";

// A new page already has groups 1 and 2, whose descriptions match the BLUEPLAYERS and REDPLAYERS
// texts of the fixture's UI table. Change that table and these must change too.
const std::string kDefaultGroups =
    "begin group 1\n  description \"Blue Players\"\nend group\n\n"
    "begin group 2\n  description \"Red Players\"\nend group\n\n";

// This is mf::FixedTime() as the writer prints it: tm_mon 1 becomes month 2, tm_year 124 becomes
// 2024, and minute 5 is padded with a blank, not a zero.
const std::string kHeader = "// mission metafile, saved on 2/3/2024, 9: 5\n\n\n";

// The text after the general information block.
std::string Tail(const std::string& text) {
  const std::string end = "end general_information\r\n\r\n";
  size_t at = text.find(end);
  EXPECT_NE(at, std::string::npos);
  // EXPECT_NE records a failure but does not stop the function, so npos has to be handled here:
  // adding end.size() to it would wrap round to a small offset and return an unrelated part of the
  // text.
  return at == std::string::npos ? "" : text.substr(at + end.size());
}

// Comparing the whole text, not a part of it, also proves that a new page gets no events, items,
// layers or other sections after its two groups.
TEST_F(MissionFilesTest, NewPageIsWrittenExactly) {
  std::string text = mf::Format(*page, mf::FixedTime());
  EXPECT_EQ(text, Crlf(kHeader + kNewPageGeneral + kDefaultGroups));
}

TEST_F(MissionFilesTest, HeaderTimePadsTheMinuteToTwoColumns) {
  std::tm t = mf::FixedTime();
  t.tm_hour = 23;
  t.tm_min = 45;
  // tm_mon counts from 0, so 11 is printed as 12.
  t.tm_mon = 11;
  t.tm_mday = 31;
  std::string text = mf::Format(*page, t);
  EXPECT_EQ(text.substr(0, text.find('\r')), "// mission metafile, saved on 12/31/2024, 23:45");
  // Only the minute is padded: hour 0 stays one column wide, which gives "0: 0". The date fields
  // are left as set above.
  t.tm_hour = 0;
  t.tm_min = 0;
  text = mf::Format(*page, t);
  EXPECT_EQ(text.substr(0, text.find('\r')), "// mission metafile, saved on 12/31/2024, 0: 0");
}

TEST_F(MissionFilesTest, GeneralInformationPrintsBitSetsSigned) {
  MIS_INFO& info = page->info;
  str_Copy(info.name, "Night Raid");
  // The value is written between double quotes, so the inner ones are turned into single quotes:
  // "Ace" becomes 'Ace' in the file.
  str_Copy(info.designer, "A. \"Ace\" B");
  str_Copy(info.terrain, "desert");
  // With the top bit set the value prints as a negative 32-bit number: 0x80100001 is 2148532225,
  // and less 4294967296 that is -2146435071. In the same way 0xFFFFFFFF prints as -1.
  info.attrib = 0x80100001u;
  info.fog_color = 0xFFFFFFFFu;
  // The unset subgoals stay at -1, so 0 is a real value here and must be printed as such. The
  // first and last slots are used to catch a list that is shifted or cut short.
  page->subgoals_win[0] = 0;
  page->subgoals_lose[3] = 7;
  info.wp_names_red[7] = 12;
  std::string text = mf::Format(*page, mf::FixedTime());
  EXPECT_NE(text.find("  name \"Night Raid\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("  designer \"A. 'Ace' B\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("  terrain desert\r\n"), std::string::npos);
  EXPECT_NE(text.find("  attrib -2146435071\r\n"), std::string::npos);
  EXPECT_NE(text.find("  fog_color -1\r\n"), std::string::npos);
  EXPECT_NE(text.find("  subgoals_win 0 -1 -1 -1\r\n"), std::string::npos);
  EXPECT_NE(text.find("  subgoals_lose -1 -1 -1 7\r\n"), std::string::npos);
  EXPECT_NE(text.find("  wp_names_red 0 0 0 0 0 0 0 12\r\n"), std::string::npos);
}

TEST_F(MissionFilesTest, BriefingIsCutIntoPiecesOfAHundred) {
  // 250 bytes split into 100, 100 and 50. The line break at index 99 becomes one '|', so it still
  // counts as one byte of the first piece, and the 'y' at index 100 must open the second.
  std::string briefing(250, 'x');
  briefing[99] = '\n';  // the last byte of the first piece
  briefing[100] = 'y';
  str_Copy(page->briefing, briefing);
  std::string text = Tail(mf::Format(*page, mf::FixedTime()));
  std::string first = std::string(99, 'x') + "|";
  std::string second = "y" + std::string(99, 'x');
  std::string third(50, 'x');
  EXPECT_EQ(text, Crlf("begin briefing\n\n  brief \"" + first + "\"\n  brief \"" + second +
                       "\"\n  brief \"" + third + "\"\nendbriefing\n\n" + kDefaultGroups));
}

TEST_F(MissionFilesTest, ListsGroupsLayersWavListsAndAreaTriggers) {
  mission_Clear(*page);
  // A group with neither description nor members is left out, so emptying these two removes the
  // default groups from the expected text.
  page->groups[1].description[0] = '\0';
  page->groups[2].description[0] = '\0';
  page->groups[5].commander = 5;
  page->groups[5].color = 3;
  str_Copy(page->groups[5].description, "Squad");
  page->groups[6].attrib = 2;  // no description, no members: not written
  // Layer 4 gets no colour here, yet "4" is expected, its own number, as left by mission_Clear.
  // Layer 0 is written too, unlike wav list 0, and colours of layers are quoted while those of
  // groups and area triggers are bare.
  str_Copy(page->layers[4].description, "Roads");
  str_Copy(page->layers[0].description, "Base");
  page->layers[0].color = 0;
  str_Copy(page->wav_lists[3].file_name, "radio.wav");
  str_Copy(page->wav_lists[0].file_name, "never.wav");  // wav list 0 is not in the file
  str_Copy(page->area_triggers[7].description, "Bridge");
  page->area_triggers[7].color = 2;
  page->area_triggers[7].attrib = 9;
  str_Copy(page->waypoints[3].description, "Patrol");
  page->waypoints[3].attrib = 1;
  // one area trigger marker makes area trigger 9 exist without a description
  page->item_count = 1;
  // The item is filled in by hand instead of through edit_InsertItem, so its type has to be
  // resolved explicitly below. Its wpnumber is what ties the marker to area trigger 9.
  page->items[0].type_id = ITEM_TYPE_AREA_TRIGGER_MARKER;
  page->items[0].wpnumber = 9;
  page->items[0].id = 1;
  mission_ResolveItemType(*page, 0);
  std::string text = mf::Format(*page, mf::FixedTime());
  std::string expected =
      "begin areatrig 7\n  description \"Bridge\"\n  color 2\n  attrib 9\nend areatrig\n\n"
      "begin areatrig 9\n  description \"\"\nend areatrig\n\n"
      "begin waypoint 3\n  description \"Patrol\"\n  attrib 1\nend waypoint\n\n"
      "begin group 5\n  description \"Squad\"\n  color 3\n  commander 5\nend group\n\n"
      "begin wav_list 3\n  description \"\"\n  file_name \"radio.wav\"\nend wav_list\n\n"
      "begin layer 0\n  description \"Base\"\n  color \"0\"\nend layer\n\n"
      "begin layer 4\n  description \"Roads\"\n  color \"4\"\nend layer\n\n"
      "begin item 0\n  type_id 6013\n  name \"AREA_TRIGGER\"\n  id 1\n  position 0 0 0\n"
      "  wpnumber 9\nend item\n\n";
  size_t at = text.find("begin areatrig");
  ASSERT_NE(at, std::string::npos);
  // The comparison runs to the end of the text, so it fixes the order of the sections as well:
  // area triggers, waypoints, groups, wav lists, layers, items.
  EXPECT_EQ(text.substr(at), Crlf(expected));
  EXPECT_EQ(page->area_triggers[9].id, 9);  // the writer rebuilt the area triggers
}

TEST_F(MissionFilesTest, EventsWriteActionValuesInFileOrder) {
  // Without the two default groups, the events are all that Tail returns.
  page->groups[1].description[0] = '\0';
  page->groups[2].description[0] = '\0';
  page->event_count = 2;
  MIS_EVENT& e = page->events[0];
  str_Copy(e.name, "Ambush");
  e.attrib = 1;
  e.reset_value = 3;
  e.trigger_count = 2;
  for (int k = 0; k < 8; ++k) e.triggers[0].values[k] = k;
  // A trigger line always carries its eight values, zeros included, so this one prints as 0 4 0 0
  // 0 0 0 0.
  e.triggers[1].values[1] = 4;
  e.action_count = 1;
  // Each value is 10 plus its index, which makes the file order readable from the result: 10 11 13
  // 14 15 16 12 17 means that index 2 is written after index 6, just before index 7. Triggers keep
  // their memory order.
  for (int k = 0; k < 8; ++k) e.actions[0].values[k] = 10 + k;
  str_Copy(page->events[1].name, "Empty");
  // The second event has no triggers or actions, so both blocks are missing, and of its optional
  // lines only the non-zero delay appears.
  page->events[1].delay_value = -2;
  std::string text = Tail(mf::Format(*page, mf::FixedTime()));
  EXPECT_EQ(text, Crlf("begin event 0\n  name \"Ambush\"\n  attrib 1\n  reset_value 3\n"
                       "  begin triggers 2\n    0 1 2 3 4 5 6 7\n    0 4 0 0 0 0 0 0\n"
                       "  end triggers\n"
                       "  begin actions 1\n    10 11 13 14 15 16 12 17\n  end actions\n"
                       "end event\n\n"
                       "begin event 1\n  name \"Empty\"\n  delay_value -2\nend event\n\n"));
}

// Every item field set: each optional line, in the writer's order.
TEST_F(MissionFilesTest, ItemWritesEveryNonZeroFieldInOrder) {
  page->groups[1].description[0] = '\0';
  page->groups[2].description[0] = '\0';
  page->item_count = 3;
  // Nearly every field gets a different number, so two fields swapped by the writer show up as a
  // wrong value.
  MIS_ITEM& a = page->items[0];
  a.type_id = mf::kSoldier;
  a.id = 7;
  a.position = {100, -200, 3};
  a.facing = 90;
  // Pitch has no line of its own: it is the second number of the facing line, which is written
  // when either of the two is non-zero. Item 1 shows this with "facing 0 10".
  a.pitch = -5;
  a.team = 1;
  a.map_symbol = 2;
  a.name_index = 3;
  a.bmsi_attributes = 4;
  a.nolessthan = 5;
  a.nomorethan = 6;
  a.weapon_type = 7;
  a.sweapon_type = 8;
  a.grenades = -9;
  a.group_id = 10;
  a.group_rel = 11;
  a.waypoint_id = 12;
  a.wpnumber = 13;
  a.wpdistance = 14;
  a.wpgoal[0] = 15;
  a.wpgoal[1] = 16;
  a.wpgoal[2] = 17;
  a.wpgoal[3] = 18;
  a.ttoolindex = 19;
  a.fov = 20;
  a.attributes = 21;
  a.layer = 22;
  a.alert_state = 23;
  a.obliqueness = 24;
  // The keys in the file differ from the field names for this and the next two fields: waccuracy2,
  // perception2 and perfectionist2.
  a.waccuracy = 25;
  a.perception = 26;
  a.perfectionist = 27;
  a.movetimer = 28;
  a.crouchtimer = 29;
  a.shoottimer = 30;
  a.attention = 31;
  a.advancetimer = 32;
  // Both distances share one line, so the zero is still written because the second value is not
  // zero.
  a.edistances[0] = 0;
  a.edistances[1] = 33;
  // The four blink lines are indented by one blank where the other item lines have two; the
  // expected text keeps that difference.
  a.blink_group_a = 34;
  a.blink_group_b = 35;
  a.blink_parent_a = 36;
  a.blink_parent_b = -37;
  a.kind = 99;  // derived and hidden fields are never written
  a.def_index = 98;
  a.hidden = 1;
  MIS_ITEM& b = page->items[1];
  // An unknown type does not stop the save: the number is kept and the name is written as
  // "(null)".
  b.type_id = 4242;  // not in the catalogue
  b.id = 8;
  b.pitch = 10;
  MIS_ITEM& c = page->items[2];
  c.type_id = mf::kTree;
  c.id = 9;
  // Nothing but type, name, id and position is expected for this item, as its other fields are
  // zero. The position line is not optional: item 1 gets "position 0 0 0".
  c.position = {1, 2, 3};
  std::string text = Tail(mf::Format(*page, mf::FixedTime()));
  // group 10 has a member now, so it is written although it has no description
  EXPECT_EQ(text, Crlf("begin group 10\n  description \"\"\nend group\n\n"
                       "begin item 0\n  type_id 3001\n  name \"SOLDIER\"\n  id 7\n"
                       "  position 100 -200 3\n  facing 90 -5\n  team 1\n  map_symbol 2\n"
                       "  name_index 3\n  bmsi_attributes 4\n  nolessthan 5\n  nomorethan 6\n"
                       "  weapon_type 7\n  sweapon_type 8\n  grenades -9\n  group_id 10\n"
                       "  group_rel 11\n  waypoint_id 12\n  wpnumber 13\n  wpdistance 14\n"
                       "  wpgoal0 15\n  wpgoal1 16\n  wpgoal2 17\n  wpgoal3 18\n"
                       "  ttoolindex 19\n  fov 20\n  attributes 21\n  layer 22\n"
                       "  alert_state 23\n  obliqueness 24\n  waccuracy2 25\n"
                       "  perception2 26\n  perfectionist2 27\n  movetimer 28\n"
                       "  crouchtimer 29\n  shoottimer 30\n  attention 31\n"
                       "  advancetimer 32\n  edistances 0 33\n blink_group_a 34\n"
                       " blink_group_b 35\n blink_parent_a 36\n blink_parent_b -37\n"
                       "end item\n\n"
                       "begin item 1\n  type_id 4242\n  name \"(null)\"\n  id 8\n"
                       "  position 0 0 0\n  facing 0 10\nend item\n\n"
                       "begin item 2\n  type_id 2001\n  name \"TREE\"\n  id 9\n"
                       "  position 1 2 3\nend item\n\n"));
  // The test never sets this count; it is derived from the group_id of item 0.
  EXPECT_EQ(page->groups[10].member_count, 1);
}

// The terrain, cnv and tt names are written bare, or quoted when they hold a separator, so a
// second read gives what the first one did.
TEST_F(MissionFilesTest, NamesWithBlanksOrCommasSurviveASave) {
  struct CASE {
    const char* name;
    const char* line;  // the terrain line written
  };
  // One name without a separator, then a blank with a comma, a tab, and a blank at the very end,
  // which would be lost if the name were written bare.
  const CASE cases[] = {
      {"plain", "  terrain plain\r\n"},
      {"my terrain,x", "  terrain \"my terrain,x\"\r\n"},
      {"tab\there", "  terrain \"tab\there\"\r\n"},
      {"trailing ", "  terrain \"trailing \"\r\n"},
  };
  // One record serves all the cases. Since each name differs from the one before, a value left
  // over from the previous read cannot pass as the new one.
  std::unique_ptr<MISSION> back = testing_NewRecord();
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    str_Copy(page->info.terrain, c.name);
    str_Copy(page->info.cnv_file, c.name);
    str_Copy(page->info.tt_file, c.name);
    ASSERT_TRUE(mission_WriteTextAt(*page, Path("q.mis").c_str(), mf::FixedTime()));
    // Only the terrain line is checked as text; the cnv and tt names are checked through the read
    // below.
    EXPECT_NE(test::ReadText(Path("q.mis")).find(c.line), std::string::npos);
    ASSERT_TRUE(mission_ReadText(*back, Path("q.mis").c_str(), METAREAD_SKIP_TERRAIN));
    EXPECT_STREQ(back->info.terrain, c.name);
    EXPECT_STREQ(back->info.cnv_file, c.name);
    EXPECT_STREQ(back->info.tt_file, c.name);
  }
}

TEST_F(MissionFilesTest, WindSegmentsAreWrittenAfterTheItemsAndReadBack) {
  struct SEGMENT {
    const char* name;
    uint32_t start, stop;
    int16_t heading, speed;
  };
  // The values reach the limits of the field types: 4294967295 for the unsigned stop, -32768 and
  // 32767 for the 16-bit pair. The last segment, with no name and a stop before its start, must be
  // kept as it is.
  const SEGMENT segments[] = {
      {"Morning breeze", 0, 600, 96, 8},
      {"Gust \"high\"", 600, 4294967295u, -32768, 32767},
      {"", 7, 0, 0, -5},
  };
  // One item is needed so that the expected text can begin with "end item" and prove that the
  // winds follow the items.
  ASSERT_GE(edit_InsertItem(*page, mf::kJeep, 0, 0, 0), 0);
  for (const SEGMENT& s : segments) {
    MIS_WIND* w = mission_AppendWind(*page, false);
    ASSERT_NE(w, nullptr);
    str_Copy(w->name, s.name);
    w->start = s.start;
    w->stop = s.stop;
    w->heading = s.heading;
    w->speed = s.speed;
  }
  std::string text = mf::Format(*page, mf::FixedTime());
  const std::string winds = Crlf(
      "end item\n\n"
      "begin wind 1\n  name \"Morning breeze\"\n  start 0\n  stop 600\n  heading 96\n"
      "  speed 8\nend wind\n\n"
      "begin wind 2\n  name \"Gust 'high'\"\n  start 600\n  stop 4294967295\n"
      "  heading -32768\n  speed 32767\nend wind\n\n"
      "begin wind 3\n  name \"\"\n  start 7\n  stop 0\n  heading 0\n  speed -5\nend wind\n\n");
  // Both sizes are unsigned: with a shorter text the subtraction below would wrap and substr would
  // throw, so the test stops here first.
  ASSERT_GE(text.size(), winds.size());
  // Matching the tail of the text shows that the winds come last. They are numbered from 1, while
  // items and events start at 0.
  EXPECT_EQ(text.substr(text.size() - winds.size()), winds);

  ASSERT_TRUE(mission_WriteTextAt(*page, Path("w.mis").c_str(), mf::FixedTime()));
  std::unique_ptr<MISSION> back = testing_NewRecord();
  ASSERT_TRUE(mission_ReadText(*back, Path("w.mis").c_str(), METAREAD_SKIP_TERRAIN));
  ASSERT_EQ(back->wind_count, 3);
  const MIS_WIND* w = back->winds;
  for (const SEGMENT& s : segments) {
    ASSERT_NE(w, nullptr);
    // The change to single quotes is permanent: the name read back is the one in the file, not the
    // one first set.
    EXPECT_STREQ(w->name, std::string(s.name) == "Gust \"high\"" ? "Gust 'high'" : s.name);
    EXPECT_EQ(w->start, s.start);
    EXPECT_EQ(w->stop, s.stop);
    EXPECT_EQ(w->heading, s.heading);
    EXPECT_EQ(w->speed, s.speed);
    w = w->next;
  }
  // metawrite_Format is called directly, without the rebuild that mf::Format does first, so the
  // record must be ready for writing just as the reader left it.
  EXPECT_EQ(metawrite_Format(*back, mf::FixedTime()), text);
}

TEST_F(MissionFilesTest, SavesAtomicallyAndReportsFailure) {
  std::string path = Path("m.mis");
  // An older file is already in place, so the save has to replace its content completely, not
  // append to it or refuse.
  test::WriteText(path, "old");
  ASSERT_TRUE(mission_WriteTextAt(*page, path.c_str(), mf::FixedTime()));
  EXPECT_EQ(test::ReadText(path), mf::Format(*page, mf::FixedTime()));
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);

  // a folder that does not exist: nothing written, failure reported
  EXPECT_FALSE(mission_WriteText(*page, Path("missing/m.mis").c_str()));
  // the target is a folder: the rename fails, the temporary file is removed
  std::filesystem::create_directory(dir / "folder.mis");
  EXPECT_FALSE(mission_WriteText(*page, Path("folder.mis").c_str()));
  // The failed save must leave the existing target as it was.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.mis"));
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
  EXPECT_FALSE(mission_WriteText(*page, ""));
  EXPECT_FALSE(mission_WriteText(*page, nullptr));
}

}  // namespace
