// export_test.cpp -- the binary export: the exchange sort's order, exact header and record
// bytes, the category limits with their warnings, and atomic saving.
#include "missionfiles/export.h"

#include <filesystem>
#include <random>

#include "foundation/file.h"
#include "foundation/savefile.h"
#include "mf_fixture.h"
#include "missionfiles/exportorder.h"

namespace {

using mf::MissionFilesTest;

// Reads four bytes lowest first. Bytes are promoted to int before shifting, so the top byte is
// cast to unsigned first: 0x80 << 24 would not fit in a signed int. Nothing checks the range here,
// so a test should assert the buffer's size before it trusts late offsets.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
// The cast wraps the 16-bit pattern to a signed value: bytes A6 FF make 65446, which reads as -90.
int16_t I16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}
// Takes the whole field and cuts it at the first NUL. With no NUL, find gives npos and the full
// width comes back, so a name that fills its field can be compared too. Bytes after the NUL are
// not looked at.
std::string Str(const std::vector<uint8_t>& b, size_t at, size_t width) {
  std::string s(reinterpret_cast<const char*>(b.data() + at), width);
  return s.substr(0, s.find('\0'));
}
bool AllZero(const std::vector<uint8_t>& b, size_t at, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (b[at + k] != 0) return false;
  return true;
}

// Offsets of the sections after the header for a file of the given item count.
size_t WaypointsAt(size_t items) { return EXPORT_HEADER_SIZE + items * EXPORT_ITEM_SIZE; }
// Waypoint lists, groups and wav lists are written at their maximum count even when empty, so
// these offsets move with the number of exported items alone. That number is what is left after
// the category limits, not the page's item_count.
size_t GroupsAt(size_t items) {
  return WaypointsAt(items) + MIS_MAX_WAYPOINTS * EXPORT_WAYPOINT_SIZE;
}
size_t WavListsAt(size_t items) { return GroupsAt(items) + MIS_MAX_GROUPS * EXPORT_GROUP_SIZE; }
// Three 32-bit counts stand here (events, triggers, actions) and the event records start 12 bytes
// on. A file without events therefore ends at this offset plus 12.
size_t EventCountsAt(size_t items) {
  return WavListsAt(items) + MIS_MAX_WAVLISTS * EXPORT_WAVLIST_SIZE;
}

// Appends an item and returns it so that a test can set further fields in the same statement. The
// type must be stored before the resolve call, which gets just the page and the index. The count
// is already raised when that call runs, and ids start at 1. There is no check for a full page.
MIS_ITEM& Add(MISSION& page, int type_id, int wpnumber = 0) {
  MIS_ITEM& item = page.items[page.item_count];
  item.type_id = type_id;
  item.wpnumber = wpnumber;
  item.id = page.item_count + 1;
  mission_ResolveItemType(page, page.item_count++);
  return item;
}

// ==== the exchange sort ====

TEST(ExchangeSort, MatchesTheExchangeSortOnEverySmallSequence) {
  // every key sequence of length 0 ... 8 over four values, ties included
  for (int n = 0; n <= 8; ++n) {
    // There are 4^n sequences of length n, and m read in base 4 spells one of them, lowest digit
    // first. For n = 2, m = 6 gives 6 % 4 = 2, then 1, so keys {2, 1}. Up to length 8 that makes
    // 87381 sequences.
    int total = 1;
    for (int k = 0; k < n; ++k) total *= 4;
    for (int m = 0; m < total; ++m) {
      std::vector<int64_t> keys(static_cast<size_t>(n));
      for (int k = 0, x = m; k < n; ++k, x /= 4) keys[k] = x % 4;
      // Permutations are compared rather than sorted keys, so equal keys that end up in a
      // different order also fail.
      ASSERT_EQ(exportorder_Permutation(keys), exportorder_PermutationSlow(keys)) << n << " " << m;
    }
  }
}

// The fixed seed repeats the same 300 rounds on each run, so a failing round number can be
// reproduced.
TEST(ExchangeSort, MatchesTheExchangeSortOnRandomSequences) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    size_t n = rng() % 400;
    // Each third round draws from at most 3 distinct keys, which makes long runs of ties; the
    // others use up to 60.
    int64_t range = 1 + rng() % (round % 3 == 0 ? 3 : 60);
    std::vector<int64_t> keys(n);
    // The cast comes before the subtraction so that keys can go below zero: range 60 gives -30 to
    // 29, range 1 gives all zeros.
    for (int64_t& k : keys) k = static_cast<int64_t>(rng() % range) - range / 2;
    if (round % 5 == 0) std::sort(keys.rbegin(), keys.rend());  // descending runs
    ASSERT_EQ(exportorder_Permutation(keys), exportorder_PermutationSlow(keys)) << round;
  }
}

TEST(ExchangeSort, IsNotStable) {
  // pass 0 swaps the first 1 with the 0 behind the second 1
  std::vector<int64_t> keys = {1, 1, 0};
  // The result lists old indices in their new order. After the swap the keys are 0, second 1,
  // first 1, and pass 1 leaves the tie alone. A stable sort would give {2, 0, 1}.
  EXPECT_EQ(exportorder_Permutation(keys), (std::vector<int>{2, 1, 0}));
}

TEST_F(MissionFilesTest, ExportSortsItemsByTypeThenWaypointNumber) {
  Add(*page, mf::kTree, 5).position.x = 1;
  Add(*page, mf::kJeep, 2).position.x = 2;
  Add(*page, mf::kTree, 1).position.x = 3;
  Add(*page, mf::kTree, 5).position.x = 4;
  Add(*page, mf::kJeep, -1).position.x = 5;
  Add(*page, mf::kTree, 0).position.x = 6;
  page->selected_count = 1;
  page->selected[0] = 3;
  // Written as x values, pass 0 ends with 5 1 3 4 2 6, pass 1 with 5 2 1 4 3 6, pass 2 with 5 2 6
  // 4 1 3 and pass 3 with 5 2 6 3 1 4. The two equal trees change places in pass 2 and change back
  // in pass 3.
  export_SortItems(*page);
  std::vector<int> xs;
  for (int i = 0; i < page->item_count; ++i) xs.push_back(page->items[i].position.x);
  // worked through by hand: the two (2001, 5) items keep their order here
  EXPECT_EQ(xs, (std::vector<int>{5, 2, 6, 3, 1, 4}));
  // The selection entry keeps its value although the item that stood at index 3 (x 4) is now at
  // index 5.
  EXPECT_EQ(page->selected[0], 3);
}

// ==== bytes ====

TEST_F(MissionFilesTest, HeaderBytes) {
  test::WriteText(Path("sunsets.def"),
                  "begin DAWN\r\n id 4\r\n clouds thin.pcx\r\n skygrad grad.pcx\r\n"
                  " skyheight 900\r\n horizon 0.5\r\n gamma 1\r\n sat 2\r\n r 3\r\n g 4\r\n"
                  " b 5\r\nend\r\n"
                  "begin NOON\r\n id 9\r\n clouds thick.pcx\r\nend\r\n");
  // The settings must be loaded before the export, which looks up info.sunset among them.
  ASSERT_TRUE(sun_LoadFile(Path("sunsets.def").c_str(), nullptr));
  MIS_INFO& info = page->info;
  str_Copy(info.name, std::string(40, 'N'));  // longer than its 32 bytes
  str_Copy(info.designer, "Me");
  str_Copy(info.terrain, "desert");
  str_Copy(info.cnv_file, "c.cnv");
  str_Copy(info.tt_file, "t.tt");
  info.terrain_color = 2;
  info.attrib = 0x80000009u;
  info.visible_if = 6;
  info.notvisible_if = 7;
  info.arty = 3;
  info.water_level = -1;
  info.fog_level = 4;
  info.fog_color = 0x102030;
  info.weather_type = 5;
  info.sunset = 9;
  info.loadout_sidearm[4] = 0x1FF;  // one byte each
  info.teammate_primary = 300;
  info.teammate_secondary = 6;
  info.wind_speed = 20;
  info.wind_direction = -90;
  page->subgoals_win[0] = -1;
  page->subgoals_lose[3] = 9;
  str_Copy(page->briefing, "Go\nnow");
  page->event_count = 0;
  std::vector<uint8_t> b = mf::Export(*page);
  // Asserted first because the helpers below index the buffer unchecked. With no items and no
  // events, the file ends after the three event counts.
  ASSERT_EQ(b.size(), EventCountsAt(0) + 12);
  EXPECT_EQ(Str(b, 0, 4), "BMS\x0F");
  EXPECT_EQ(Str(b, 4, 32), std::string(32, 'N'));  // fills its field: no NUL
  EXPECT_EQ(Str(b, 36, 32), "Me");
  EXPECT_EQ(Str(b, 68, 16), "desert");
  EXPECT_EQ(Str(b, 84, 16), "c.cnv");
  EXPECT_EQ(Str(b, 100, 16), "t.tt");
  // Eight words in file order from offset 116 up to the loadouts at 148. The water level of -1
  // appears as its two's complement pattern.
  const uint32_t words[] = {2, 0x80000009u, 6, 7, 3, 0xFFFFFFFFu, 4, 0x102030};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(U32(b, 116 + 4 * k), words[k]) << k;
  // Five lists of five bytes. The first ends with the sidearm set above, 0x1FF cut to 0xFF; the
  // other values are those the page already had.
  const uint8_t loadouts[25] = {26, 26, 26, 26, 0xFF, 3,  12, 13, 13, 13, 16, 16, 16,
                                16, 16, 30, 30, 30,   30, 30, 37, 37, 37, 37, 37};
  for (int k = 0; k < 25; ++k) EXPECT_EQ(b[148 + k], loadouts[k]) << k;
  EXPECT_TRUE(AllZero(b, 173, 3));
  // The section counts: other items, decorations with buildings, markers, people, events.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(U32(b, 176 + 4 * k), 0u);
  EXPECT_EQ(U32(b, 196), 5u);
  EXPECT_EQ(b[200], 0xFF);
  // The four win bytes start at 200 and the lose bytes at 204, so lose entry 3 is at 207.
  EXPECT_EQ(b[207], 9);
  EXPECT_EQ(Str(b, 208, 16), "thick.pcx");  // the setting with id 9
  // NOON names no skygrad, so the field is empty rather than filled from DAWN.
  EXPECT_EQ(Str(b, 224, 16), "");
  EXPECT_EQ(U32(b, 256), 20u);
  EXPECT_EQ(I32(b, 260), -90);
  // 300 keeps its low byte, 44.
  EXPECT_EQ(b[264], 300 & 0xFF);
  EXPECT_EQ(b[265], 6);
  EXPECT_TRUE(AllZero(b, 266, 22));
  EXPECT_EQ(Str(b, 288, 256), "Go\nnow");

  // an unknown sun setting id takes the first setting
  info.sunset = 77;
  b = mf::Export(*page);
  EXPECT_EQ(Str(b, 208, 16), "thin.pcx");
  EXPECT_EQ(Str(b, 224, 16), "grad.pcx");
  EXPECT_EQ(U32(b, 240), 900u);
  // The horizon is 16.16 fixed point: 0.5 * 65536 = 32768.
  EXPECT_EQ(U32(b, 244), 32768u);
  const uint8_t sun[5] = {1, 2, 3, 4, 5};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(b[248 + k], sun[k]);
  EXPECT_TRUE(AllZero(b, 253, 3));
}

// Nearly each field gets its own number, so two fields written in each other's place show up. The
// checks below cover the record from byte 0 to byte 163 without a gap.
TEST_F(MissionFilesTest, ItemRecordBytes) {
  MIS_ITEM& t = Add(*page, mf::kJeep);
  t.name_index = 1;
  t.id = 2;
  t.bmsi_attributes = 3;
  t.position = {4, -5, 6};
  t.wpdistance = 7;
  t.waccuracy = 8;
  t.perception = 9;
  t.perfectionist = 10;
  t.edistances[0] = 11;
  t.edistances[1] = 12;
  t.facing = 450;
  t.pitch = -13;
  t.fov = 14;
  t.movetimer = 15;
  t.crouchtimer = 16;
  t.shoottimer = 17;
  t.attention = 18;
  t.alert_state = 19;
  t.team = 20;
  t.nomorethan = 21;
  t.nolessthan = 22;
  t.weapon_type = 23;
  t.sweapon_type = 24;
  t.group_id = 25;
  t.waypoint_id = 26;
  t.wpnumber = 27;
  t.obliqueness = 28;
  t.map_symbol = 29;
  t.group_rel = 30;
  t.advancetimer = 31;
  t.ttoolindex = 32;
  t.blink_parent_a = 33;
  t.blink_parent_b = 34;
  t.blink_group_a = 35;
  t.blink_group_b = -36;
  t.grenades = 37;
  for (int k = 0; k < 4; ++k) t.wpgoal[k] = static_cast<int8_t>(38 + k);
  t.attributes = 99;  // never exported
  // Like attributes, this value turns up nowhere in the record: the bytes no other field claims
  // are checked to be zero.
  t.layer = 5;
  std::vector<uint8_t> b = mf::Export(*page);
  size_t at = EXPORT_HEADER_SIZE;
  ASSERT_EQ(U32(b, 176), 1u);  // one other item
  // Positions are scaled by 256 and keep their sign, so -5 becomes -1280.
  const int32_t words[] = {mf::kJeep, 1, 2, 3, 4 * 256, -5 * 256, 6 * 256, 7, 8, 9, 10, 11, 12};
  for (int k = 0; k < 13; ++k) EXPECT_EQ(I32(b, at + 4 * k), words[k]) << k;
  // The facing of 450 is reduced to 90 before it is stored in 16 bits.
  const int16_t halves[] = {90, -13, 14, 15, 16, 17, 18};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(I16(b, at + 52 + 2 * k), halves[k]) << k;
  // Eleven one-byte fields, alert_state to map_symbol, were given 19 to 29 in file order, so one
  // loop checks them.
  for (int k = 0; k < 11; ++k) EXPECT_EQ(b[at + 66 + k], 19 + k) << k;
  EXPECT_TRUE(AllZero(b, at + 77, 3));
  EXPECT_EQ(U32(b, at + 80), 30u);
  EXPECT_EQ(U32(b, at + 84), 31u);
  EXPECT_EQ(U32(b, at + 88), 32u);
  const uint8_t small[9] = {33, 34, 35, 256 - 36, 37, 38, 39, 40, 41};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(b[at + 92 + k], small[k]) << k;
  EXPECT_TRUE(AllZero(b, at + 101, 63));
}

// The remainder truncates toward zero as C++ % does: -450 gives -90, where a wrap into 0 to 359
// would give 270.
TEST_F(MissionFilesTest, FacingKeepsItsSign) {
  struct CASE {
    int facing;
    int16_t exported;
  } cases[] = {{-90, -90}, {450, 90}, {360, 0}, {-450, -90}, {359, 359}};
  for (const CASE& c : cases) {
    // Clearing the page keeps each case's item as the first record after the header.
    mission_Clear(*page);
    Add(*page, mf::kJeep).facing = c.facing;
    std::vector<uint8_t> b = mf::Export(*page);
    EXPECT_EQ(I16(b, EXPORT_HEADER_SIZE + 52), c.exported) << c.facing;
  }
}

TEST_F(MissionFilesTest, CategoriesGoToTheirSectionsInOrder) {
  Add(*page, mf::kSoldier).position.x = 1;
  Add(*page, mf::kHut).position.x = 2;
  Add(*page, ITEM_TYPE_WAYPOINT_MARKER).position.x = 3;
  Add(*page, mf::kJeep).position.x = 4;
  Add(*page, mf::kTree).position.x = 5;
  Add(*page, mf::kCrate).position.x = 6;
  Add(*page, 4242).position.x = 7;  // unknown: the first entry's kind, an other item
  REPORT report;
  std::vector<uint8_t> b = mf::Export(*page, &report);
  EXPECT_EQ(U32(b, 176), 3u);  // others: jeep, crate, unknown
  EXPECT_EQ(U32(b, 180), 2u);  // decorations and buildings
  EXPECT_EQ(U32(b, 184), 1u);
  EXPECT_EQ(U32(b, 188), 1u);
  // sorted by type: 1001 jeep, 2001 tree, 3001 soldier, 4242, 5001 hut, 6005 marker, 6100 crate
  std::vector<int> types;
  for (int k = 0; k < 7; ++k) types.push_back(I32(b, EXPORT_HEADER_SIZE + k * EXPORT_ITEM_SIZE));
  // Sections follow one another as others, decorations and buildings, markers, people, each in
  // sorted order. The soldier sorts third by type yet comes last, and 4242 lands between the jeep
  // and the crate.
  EXPECT_EQ(types, (std::vector<int>{mf::kJeep, 4242, mf::kCrate, mf::kTree, mf::kHut,
                                     ITEM_TYPE_WAYPOINT_MARKER, mf::kSoldier}));
  EXPECT_TRUE(report.warnings.empty());
}

TEST_F(MissionFilesTest, OverflowingCategoriesWarnAndAreCut) {
  // Rising waypoint numbers within one type make the sorted order the order of adding, so it is
  // known which items the limit drops.
  for (int k = 0; k < 1030; ++k) Add(*page, mf::kTree, k).position.x = k;
  for (int k = 0; k < 258; ++k) Add(*page, mf::kSoldier, k);
  REPORT report;
  std::vector<uint8_t> b = mf::Export(*page, &report);
  EXPECT_TRUE(headless_Messages().empty());  // the caller shows the warnings
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_EQ(report.warnings[0].text, "Too many decorations: 1030 of 1024");
  EXPECT_EQ(report.warnings[1].text, "Too many people: 258 of 256");
  // The header holds the number of records written, not the number found.
  EXPECT_EQ(U32(b, 180), 1024u);
  EXPECT_EQ(U32(b, 188), 256u);
  // the last six decorations in item order are missing
  size_t last = EXPORT_HEADER_SIZE + 1023 * EXPORT_ITEM_SIZE;
  // Word 4 of a record is x, scaled by 256, so the last tree kept is k = 1023. The soldiers follow
  // directly.
  EXPECT_EQ(I32(b, last + 16), 1023 * 256);
  EXPECT_EQ(I32(b, last + EXPORT_ITEM_SIZE), mf::kSoldier);
  EXPECT_EQ(b.size(), EventCountsAt(1024 + 256) + 12);
  EXPECT_EQ(page->item_count, 1288);  // the page keeps every item
}

TEST_F(MissionFilesTest, WaypointPointsCountMarkersBeforeThem) {
  // markers in item order after the sort: waypoint markers of type 6005 come first
  for (int k = 0; k < 8; ++k) {
    MIS_ITEM& m = Add(*page, ITEM_TYPE_WAYPOINT_MARKER, k);
    m.waypoint_id = (k == 2 || k == 6) ? 4 : 0;
  }
  Add(*page, mf::kJeep);
  page->waypoints[4].attrib = 5;
  std::vector<uint8_t> b = mf::Export(*page);
  // Nine items are exported, the jeep included. A waypoint record holds attrib, the count and then
  // the points.
  size_t at = WaypointsAt(9) + 4 * EXPORT_WAYPOINT_SIZE;
  EXPECT_EQ(U32(b, at), 5u);
  EXPECT_EQ(U32(b, at + 4), 2u);
  // Points are indices among the markers, not among all items: the jeep sorts before them, yet the
  // points are 2 and 6, not 3 and 7.
  EXPECT_EQ(U32(b, at + 8), 2u);
  EXPECT_EQ(U32(b, at + 12), 6u);
  EXPECT_TRUE(AllZero(b, at + 16, EXPORT_WAYPOINT_SIZE - 16));
}

TEST_F(MissionFilesTest, WaypointListsKeepThirtyTwoPoints) {
  for (int k = 0; k < 40; ++k) Add(*page, ITEM_TYPE_WAYPOINT_MARKER, 40 - k).waypoint_id = 1;
  std::vector<uint8_t> b = mf::Export(*page);
  size_t at = WaypointsAt(40) + EXPORT_WAYPOINT_SIZE;
  // The count tells how many markers belong to the list, even when that is more than the points
  // stored.
  EXPECT_EQ(U32(b, at + 4), 40u);
  // Each marker is in list 1, so point j is simply marker j.
  for (int j = 0; j < EXPORT_WAYPOINT_POINTS; ++j) EXPECT_EQ(U32(b, at + 8 + 4 * j), 0u + j);
  EXPECT_EQ(U32(b, at + EXPORT_WAYPOINT_SIZE + 4), 0u);  // list 2 follows
}

TEST_F(MissionFilesTest, GroupAndWavListRecords) {
  page->groups[3].attrib = 7;
  page->groups[3].commander = 12;
  str_Copy(page->wav_lists[0].file_name, "a_very_long_sound_name.wav");
  str_Copy(page->wav_lists[31].file_name, "x.wav");
  std::vector<uint8_t> b = mf::Export(*page);
  size_t g = GroupsAt(0) + 3 * EXPORT_GROUP_SIZE;
  EXPECT_EQ(U32(b, g), 3u);
  // The group's attrib of 7 is not exported; this word stays 0.
  EXPECT_EQ(U32(b, g + 4), 0u);
  EXPECT_EQ(U32(b, g + 8), 12u);
  EXPECT_EQ(U32(b, g + 12), 10u);
  EXPECT_TRUE(AllZero(b, g + 16, 16));
  EXPECT_EQ(U32(b, GroupsAt(0) + 12), 10u);  // group 0 too
  size_t w = WavListsAt(0);
  EXPECT_EQ(U32(b, w), 0u);
  // The name is cut to 16 bytes without a NUL, and the next record still starts in its place.
  EXPECT_EQ(Str(b, w + 4, 16), "a_very_long_soun");
  EXPECT_EQ(Str(b, w + 31 * EXPORT_WAVLIST_SIZE + 4, 16), "x.wav");
}

TEST_F(MissionFilesTest, EventsTriggersAndActions) {
  page->event_count = 2;
  MIS_EVENT& e0 = page->events[0];
  e0.attrib = 6;
  e0.reset_value = 3;
  e0.delay_value = -1;
  e0.trigger_count = 2;
  e0.action_count = 1;
  for (int v = 0; v < 8; ++v) e0.actions[0].values[v] = 10 + v;
  MIS_EVENT& e1 = page->events[1];
  e1.trigger_count = 3;
  // Reset and delay values are multiplied by 50 on export.
  e1.reset_value = 1000;  // 50000 in 16 bits
  for (int k = 0; k < 3; ++k) e1.triggers[k].values[1] = 20 + k;
  page->events[2].trigger_count = 5;  // beyond event_count: not exported
  std::vector<uint8_t> b = mf::Export(*page);
  size_t at = EventCountsAt(0);
  EXPECT_EQ(U32(b, 192), 2u);
  EXPECT_EQ(U32(b, at), 2u);
  // Totals over the exported events: 2 + 3 triggers. Counting events[2] would give 10.
  EXPECT_EQ(U32(b, at + 4), 5u);
  EXPECT_EQ(U32(b, at + 8), 1u);
  size_t ev = at + 12;
  EXPECT_EQ(U32(b, ev), 6u);
  EXPECT_EQ(U32(b, ev + 4), 0u);
  EXPECT_EQ(U32(b, ev + 8), 0u);
  EXPECT_EQ(I16(b, ev + 14), 150);
  EXPECT_EQ(I16(b, ev + 18), -50);
  EXPECT_EQ(b[ev + 21], 2);
  EXPECT_EQ(b[ev + 22], 1);
  ev += EXPORT_EVENT_SIZE;
  // Triggers of the events are stored back to back, so an event's first index is the sum of the
  // counts before it: 2 triggers and 1 action. The action index is set even though this event has
  // no actions.
  EXPECT_EQ(U32(b, ev + 4), 2u);  // the second event's first trigger
  EXPECT_EQ(U32(b, ev + 8), 1u);
  EXPECT_EQ(I16(b, ev + 14), static_cast<int16_t>(50000));
  // ev stands at the second and last event, so the triggers begin one record later. Trigger 2 is
  // that event's first and trigger 4 its last.
  size_t triggers = ev + EXPORT_EVENT_SIZE;
  EXPECT_EQ(U32(b, triggers + 2 * EXPORT_VALUES_SIZE + 4), 20u);
  EXPECT_EQ(U32(b, triggers + 4 * EXPORT_VALUES_SIZE + 4), 22u);
  size_t actions = triggers + 5 * EXPORT_VALUES_SIZE;
  for (int v = 0; v < 8; ++v) EXPECT_EQ(U32(b, actions + 4 * v), 10u + v);  // index order
  EXPECT_EQ(b.size(), actions + EXPORT_VALUES_SIZE);
}

TEST_F(MissionFilesTest, ExportSavesAtomicallyAndReportsFailure) {
  Add(*page, mf::kJeep);
  std::string path = Path("m.bms");
  test::WriteText(path, "old");
  export_SortItems(*page);
  ASSERT_TRUE(mission_ExportBinary(*page, path.c_str()));
  EXPECT_EQ(test::ReadFile(path), mf::Export(*page));
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
  // A folder under the target's name cannot be replaced by a file, so the save fails at its end
  // and must still remove its temporary.
  std::filesystem::create_directory(dir / "folder.bms");
  EXPECT_FALSE(mission_ExportBinary(*page, Path("folder.bms").c_str()));
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
  // a failed export keeps the sort before it and shows its warnings
  mission_Clear(*page);
  // Waypoint numbers run from 600 down to 1, so the sort has to turn the order round for the last
  // check to hold.
  for (int k = 0; k < 600; ++k) Add(*page, ITEM_TYPE_CIRCLE_MARKER, 600 - k);
  REPORT report;
  export_SortItems(*page);
  EXPECT_FALSE(mission_ExportBinary(*page, Path("missing/m.bms").c_str(), &report));
  // The category limit is reported although no file could be written.
  EXPECT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(page->items[0].wpnumber, 1);
}

}  // namespace
