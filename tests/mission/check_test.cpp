// The mission check: a small clean mission has no finding, and each fault put into it gives
// exactly the one finding of its kind, at its place, with its sentence; the report's counts and
// the shown line. The sample missions are checked through missiontool lint (tests/tools).
#include "mission/check.h"
#include "mission/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "tests/support/test_support.h"

namespace {

// Runs the mission check over a small mission built in memory, first as it stands and then with
// one fault at a time put into it. The fixture loads the catalogue below before a mission is
// built, and Add resolves each type as it places an item. CleanMission gives the common starting
// point. The fault table pairs a change with the finding it must cause; one parameterised test
// runs through the table and another makes sure that it covers the kinds of finding. The last
// tests look at the shown line and at sentences taken from the text table.
constexpr const char* kCatalogue =
    "begin NOTHING\r\nend\r\n"
    "begin MARKER_WAYPOINT\r\n id 106005\r\n type marker\r\nend\r\n"
    "begin MARKER_AREA\r\n id 106013\r\n type marker\r\nend\r\n"
    "begin SOLDIER\r\n id 103001\r\n type person\r\nend\r\n"
    "begin TANK\r\n id 101001\r\n type vehicle\r\nend\r\n";

// Type ids as the items carry them. The catalogue text writes the same types 100000 higher: the
// soldier is 103001 there and 3001 here, the tank 101001 and 1001.
constexpr int kSoldier = 3001, kTank = 1001;
constexpr int kWp = ITEM_TYPE_WAYPOINT_MARKER, kArea = ITEM_TYPE_AREA_TRIGGER_MARKER;
constexpr int kUnit = 256;  // one metre

// Item indices of the clean mission.
enum : int { SOLDIER_A, SOLDIER_B, TANK_C, WP_1, WP_2, WP_3, AREA_1, AREA_2, ITEMS };

// Appends one item and returns its index, which callers use to fill in further fields. The id is
// the index plus one, so ids are unique and start at 1: the tank, index 2, gets id 3, the number
// the commander fault expects in its sentence. The caller keeps the count within MIS_MAX_ITEMS.
int Add(MISSION& m, int type, int x, int y) {
  const int i = m.item_count++;
  MIS_ITEM& it = m.items[i];
  // Clears whatever the record held, so that fields a caller doesn't set are zero. It has to come
  // before the assignments below.
  it = MIS_ITEM{};
  it.type_id = type;
  it.id = i + 1;
  it.position = {x, y, 0};
  // Comes after type_id is stored, because the item's type is resolved from the record at index i.
  mission_ResolveItemType(m, i);
  return i;
}

// Two soldiers of group 1 (the first its commander) walking list 1, a tank, list 1 of three
// markers, area trigger 1 of two corners, and one event using all of them.
std::unique_ptr<MISSION> CleanMission() {
  // The Add calls below must follow the order of the enum above: soldiers 0 and 1, tank 2, markers
  // 3 to 5, corners 6 and 7. The faults and expected findings use those names as indices, and
  // ITEMS, 8, is where the first item added by a fault lands.
  auto m = testing_NewRecord();
  Add(*m, kSoldier, 100 * kUnit, 100 * kUnit);
  Add(*m, kSoldier, 110 * kUnit, 100 * kUnit);
  Add(*m, kTank, 120 * kUnit, 100 * kUnit);
  // The markers stand at x = 110, 120 and 130 metres and are numbered 1 to 3. The first trigger
  // names waypoint 3, the last there is, so raising that to 4 is enough for a fault.
  for (int n = 1; n <= 3; ++n) {
    int i = Add(*m, kWp, (100 + 10 * n) * kUnit, 200 * kUnit);
    m->items[i].waypoint_id = 1;
    m->items[i].wpnumber = n;
  }
  // For an area marker, wpnumber holds the number of the area trigger. The corners are 50 by 40
  // metres apart, 12800 by 10240 units; the AreaFlat fault takes away the second span, and its
  // sentence then reads 12800 by 0.
  for (int k = 0; k < 2; ++k) {
    int i = Add(*m, kArea, (300 + 50 * k) * kUnit, (300 + 40 * k) * kUnit);
    m->items[i].wpnumber = 1;
  }
  // The tank gets none of these and stays in group 0 with waypoint list 0 and side 0, which the
  // check accepts. Group 1 needs members because the first event names it.
  for (int i : {SOLDIER_A, SOLDIER_B}) {
    m->items[i].group_id = 1;
    m->items[i].waypoint_id = 1;
    m->items[i].team = 1;
    m->items[i].fov = 90;
    m->items[i].waccuracy = 50;
  }
  // A commander is stored as an item id, here 1, and not as an index. It must belong to a member
  // of the group.
  m->groups[1].commander = m->items[SOLDIER_A].id;
  // The third action of event 0 plays wav list 0, so the list needs a file name; a list without
  // one is a finding.
  str_Copy(m->wav_lists[0].file_name, "alarm.wav");
  str_Copy(m->area_triggers[1].description, "Square");
  // Two events must exist because the second trigger of event 0 names event 1. Raising that number
  // to 2 is already a missing event.
  m->event_count = 2;
  // In a slot, values[1] is the class or action type, values[2] the condition or sub-type, and the
  // variables start at values[3]. The event faults overwrite single variables of these slots:
  // values[5] of the first trigger, for example, is the waypoint number within the list in
  // values[4].
  MIS_EVENT& e = m->events[0];
  str_Copy(e.name, "Alarm");
  e.trigger_count = 2;
  e.triggers[0] = {{0, 1, 7, 1, 1, 3, 0, 0}};  // group 1 reached waypoint 3 of list 1
  e.triggers[1] = {{0, 2, 0, 1, 0, 0, 0, 0}};  // event 1 triggered
  e.action_count = 3;
  e.actions[0] = {{0, 1, 0, 1, 1, 0, 0, 0}};   // redirect group 1 to list 1
  e.actions[1] = {{0, 12, 5, 1, 0, 0, 0, 0}};  // red in area trigger 1 to red alert
  e.actions[2] = {{0, 7, 0, 0, 0, 0, 0, 0}};   // play wav list 0
  str_Copy(m->events[1].name, "Second");
  m->events[1].trigger_count = 1;
  m->events[1].triggers[0] = {{0, 5, 0, 0, 0, 0, 0, 0}};  // squadmates are on
  m->events[1].action_count = 1;
  m->events[1].actions[0] = {{0, 8, 0, 0, 0, 0, 0, 0}};  // blue wins
  str_Copy(m->info.terrain, "valley.trn");  // named and loaded: flat dry ground, no water
  // make_unique zeroes both arrays, which gives ground of height 0 in all cells. Both must be
  // present, since a named terrain without its elevation image is a finding of its own.
  m->terrain.color = std::make_unique<uint32_t[]>(TERRAIN_CELLS);
  m->terrain.elevation = std::make_unique<uint32_t[]>(TERRAIN_CELLS);
  return m;
}

class Check : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteText(dir / "items.def", kCatalogue);
    // A fatal failure in SetUp keeps the test body from running, so no mission is checked without
    // its catalogue.
    ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
  }
  void TearDown() override { items_Free(); }

  test::TempDir dir;
};

// The fault tests rest on this one. They expect exactly one finding, so a finding in the clean
// mission itself would make them fail as well. Each unexpected finding is printed as its full
// line.
TEST_F(Check, CleanMissionHasNoFinding) {
  auto m = CleanMission();
  CHECK_REPORT r;
  check_Mission(*m, r);
  for (const CHECK_FINDING& f : r.findings) ADD_FAILURE() << check_Line(*m, f);
  EXPECT_EQ(r.errors + r.warnings, 0);
}

// One change to a clean mission and the single finding it must give. What number means depends on
// place: an item or event index, the number of a group, waypoint list or area trigger, or 0 for
// the mission in general.
struct FAULT {
  const char* name;
  std::function<void(MISSION&)> apply;
  int kind, severity, place, number;
  const char* sentence;
};

// Adds items of one type until the page holds count; a page that already has that many is left
// alone. From the 8 items of the clean mission, the capacity case adds 4992 tanks to reach 5000.
// Their ids go on from the index, so no duplicates arise.
void Grow(MISSION& m, int count, int type) {
  while (m.item_count < count) Add(m, type, 500 * kUnit, 500 * kUnit);
}

// Each change must break one rule only, because the test rejects a second finding. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
const FAULT kFaults[] = {
    {"UnknownType", [](MISSION& m) { m.items[TANK_C].type_id = 1999; }, CHECK_UNKNOWN_TYPE,
     CHECK_ERROR, CHECK_AT_ITEM, TANK_C, "type 1999 is not in the item catalogue"},
    {"DuplicateId", [](MISSION& m) { m.items[TANK_C].id = m.items[SOLDIER_B].id; },
     CHECK_DUPLICATE_ID, CHECK_ERROR, CHECK_AT_ITEM, TANK_C, "id 2 is also the id of item 1"},
    {"IdBelowOne", [](MISSION& m) { m.items[TANK_C].id = 0; }, CHECK_BAD_ID, CHECK_ERROR,
     CHECK_AT_ITEM, TANK_C, "id 0 is below 1"},
    {"ItemListWithoutMarkers", [](MISSION& m) { m.items[TANK_C].waypoint_id = 9; },
     CHECK_MISSING_WAYPOINT, CHECK_ERROR, CHECK_AT_ITEM, TANK_C,
     "waypoint list 9 has no waypoint markers"},
    {"ItemListOutOfRange", [](MISSION& m) { m.items[TANK_C].waypoint_id = 128; },
     CHECK_MISSING_WAYPOINT, CHECK_ERROR, CHECK_AT_ITEM, TANK_C,
     "waypoint list 128 is outside 1 to 127"},
    {"MarkerInNoList", [](MISSION& m) { Add(m, kWp, 0, 0); }, CHECK_MISSING_WAYPOINT,
     CHECK_ERROR, CHECK_AT_ITEM, ITEMS,
     "this waypoint marker belongs to no waypoint list (list 0)"},
    {"EventListWithoutMarkers", [](MISSION& m) { m.events[0].actions[0].values[4] = 5; },
     CHECK_MISSING_WAYPOINT, CHECK_ERROR, CHECK_AT_EVENT, 0,
     "action 1 names waypoint list 5, which has no waypoint markers"},
    {"EventWaypointBeyondList", [](MISSION& m) { m.events[0].triggers[0].values[5] = 4; },
     CHECK_MISSING_WAYPOINT, CHECK_ERROR, CHECK_AT_EVENT, 0,
     "trigger 1 names waypoint 4 of list 1, which has 3 waypoint markers"},
    {"ItemGroupOutOfRange", [](MISSION& m) { m.items[TANK_C].group_id = 64; },
     CHECK_MISSING_GROUP, CHECK_ERROR, CHECK_AT_ITEM, TANK_C, "group 64 is outside 0 to 63"},
    {"EventGroupWithoutItems", [](MISSION& m) { m.events[0].actions[0].values[3] = 5; },
     CHECK_MISSING_GROUP, CHECK_ERROR, CHECK_AT_EVENT, 0,
     "action 1 names group 5, which holds no items"},
    {"MarkerAreaOutOfRange", [](MISSION& m) { Add(m, kArea, 0, 0); }, CHECK_MISSING_AREATRIG,
     CHECK_ERROR, CHECK_AT_ITEM, ITEMS,
     "this area trigger marker names area trigger 0, outside 1 to 99"},
    {"EventAreaWithoutMarkers", [](MISSION& m) { m.events[0].actions[1].values[3] = 2; },
     CHECK_MISSING_AREATRIG, CHECK_ERROR, CHECK_AT_EVENT, 0,
     "action 2 names area trigger 2, which has no corner markers"},
    {"EventEventMissing", [](MISSION& m) { m.events[0].triggers[1].values[3] = 2; },
     CHECK_MISSING_EVENT, CHECK_ERROR, CHECK_AT_EVENT, 0,
     "trigger 2 names event 2, which does not exist"},
    {"WavListWithoutFile", [](MISSION& m) { m.events[0].actions[2].values[3] = 3; },
     CHECK_MISSING_WAVLIST, CHECK_ERROR, CHECK_AT_EVENT, 0,
     "action 3 plays wav list 3, which has no sound file"},
    {"CommanderOutsideGroup", [](MISSION& m) { m.groups[1].commander = m.items[TANK_C].id; },
     CHECK_BAD_COMMANDER, CHECK_ERROR, CHECK_AT_GROUP, 1,
     "the commander, id 3, is no item of the group"},
    {"LoneWaypoint",
     [](MISSION& m) {
       // The marker is the only one of list 2. Without the list number it would stay in list 0 and
       // give the finding of MarkerInNoList instead.
       int i = Add(m, kWp, 0, 0);
       m.items[i].waypoint_id = 2;
     },
     CHECK_LONE_WAYPOINT, CHECK_WARNING, CHECK_AT_WAYPOINT, 2,
     "the list has one waypoint marker only"},
    {"SameWaypointNumber", [](MISSION& m) { m.items[WP_3].wpnumber = 2; }, CHECK_SAME_WAYPOINT,
     CHECK_WARNING, CHECK_AT_WAYPOINT, 1, "items 4 and 5 are both waypoint 2 of the list"},
    {"AreaOneCorner", [](MISSION& m) { m.items[Add(m, kArea, 0, 0)].wpnumber = 3; },
     CHECK_MISSING_CORNER,
     CHECK_ERROR, CHECK_AT_AREATRIG, 3, "the area trigger has one corner marker only"},
    {"AreaFlat", [](MISSION& m) { m.items[AREA_2].position.y = m.items[AREA_1].position.y; },
     CHECK_MISSING_CORNER, CHECK_ERROR, CHECK_AT_AREATRIG, 1,
     "the corner markers span no area (12800 by 0 units)"},
    {"AreaDescribedWithoutMarkers",
     [](MISSION& m) { str_Copy(m.area_triggers[4].description, "Unused"); },
     CHECK_MISSING_CORNER, CHECK_WARNING, CHECK_AT_AREATRIG, 4,
     "the area trigger has a description but no corner markers"},
    {"OutsideTerrain", [](MISSION& m) { m.items[TANK_C].position.x = -1; },
     CHECK_OUTSIDE_TERRAIN, CHECK_ERROR, CHECK_AT_ITEM, TANK_C,
     "position -1, 25600 lies outside the terrain (0 to 262143)"},
    {"PersonUnderWater",
     [](MISSION& m) {
       // The ground is first raised to 30, above the water level of 20, and then only soldier A's
       // cell is lowered to 10. Had the rest stayed at 0, soldier B would be under water too and
       // give a second finding. Soldier A stands at 100, 100 metres, so the cell is column 100,
       // row -100 & 1023 = 924. The difference of 10 between water and ground is the 1280 units of
       // the sentence.
       m.terrain.elevation = std::make_unique<uint32_t[]>(TERRAIN_CELLS);
       for (int c = 0; c < TERRAIN_CELLS; ++c) m.terrain.elevation[c] = 30 << 8;  // dry land
       // soldier A's cell: column x >> 8, row -(y >> 8) & 1023
       m.terrain.elevation[(1024 - 100) * TERRAIN_SIZE + 100] = 10 << 8;
       m.info.attrib |= MIS_ATTR_WATER_LEVEL;
       m.info.water_level = 20;
     },
     CHECK_UNDER_WATER, CHECK_WARNING, CHECK_AT_ITEM, SOLDIER_A,
     "this person stands 1280 units below the water surface"},
    {"SideOutOfRange", [](MISSION& m) { m.items[TANK_C].team = 5; }, CHECK_BAD_VALUE,
     CHECK_ERROR, CHECK_AT_ITEM, TANK_C, "side 5 is outside 0 to 4"},
    {"FovOutOfRange", [](MISSION& m) { m.items[SOLDIER_B].fov = 361; }, CHECK_BAD_VALUE,
     CHECK_ERROR, CHECK_AT_ITEM, SOLDIER_B, "field of view 361 is outside 0 to 360"},
    {"PercentOutOfRange", [](MISSION& m) { m.items[SOLDIER_B].perception = 101; },
     CHECK_BAD_VALUE, CHECK_ERROR, CHECK_AT_ITEM, SOLDIER_B, "perception 101 is outside 0 to 100"},
    {"BlinkOutOfRange", [](MISSION& m) { m.items[SOLDIER_B].blink_group_a = -1; },
     CHECK_BAD_VALUE, CHECK_ERROR, CHECK_AT_ITEM, SOLDIER_B,
     "blink group value -1 is outside 0 to 126"},
    {"TerrainNamedButNotLoaded",
     [](MISSION& m) {
       // The name must stay non-empty: a mission that names no terrain gives a different finding,
       // the one of the NoTerrain case.
       str_Copy(m.info.terrain, "gone");
       m.terrain.color.reset();
       m.terrain.elevation.reset();
     },
     CHECK_MISSING_TERRAIN, CHECK_ERROR, CHECK_AT_GENERAL, 0,
     "the terrain the mission names could not be read (its description, colour or elevation "
     "image is missing or damaged): the map shows none and the under-water test is left out"},
    {"TerrainWithoutItsElevation",
     [](MISSION& m) {
       // The colour image stays loaded here. Losing the elevation alone must give the same finding
       // as losing both.
       str_Copy(m.info.terrain, "flat");
       m.terrain.elevation.reset();
     },
     CHECK_MISSING_TERRAIN, CHECK_ERROR, CHECK_AT_GENERAL, 0,
     "the terrain the mission names could not be read (its description, colour or elevation "
     "image is missing or damaged): the map shows none and the under-water test is left out"},
    {"HeadingOutOfRange", [](MISSION& m) { m.items[TANK_C].facing = 9999; }, CHECK_BAD_VALUE,
     CHECK_ERROR, CHECK_AT_ITEM, TANK_C, "heading 9999 is outside 0 to 359"},
    {"ObliquenessOutOfRange", [](MISSION& m) { m.items[SOLDIER_B].obliqueness = -50; },
     CHECK_BAD_VALUE, CHECK_ERROR, CHECK_AT_ITEM, SOLDIER_B,
     "obliqueness -50 is outside 0 to 100"},
    {"GrenadesOutOfRange", [](MISSION& m) { m.items[SOLDIER_B].grenades = 60; },
     CHECK_BAD_VALUE, CHECK_ERROR, CHECK_AT_ITEM, SOLDIER_B, "grenades 60 is outside 0 to 50"},
    {"DistanceBelowZero", [](MISSION& m) { m.items[WP_1].wpdistance = -7; }, CHECK_BAD_VALUE,
     CHECK_ERROR, CHECK_AT_ITEM, WP_1, "waypoint distance -7 is below 0"},
    {"EventWithoutTriggers", [](MISSION& m) { m.events[1].trigger_count = 0; },
     CHECK_EMPTY_EVENT, CHECK_WARNING, CHECK_AT_EVENT, 1, "the event has no triggers"},
    {"EventWithoutActions", [](MISSION& m) { m.events[1].action_count = 0; }, CHECK_EMPTY_EVENT,
     CHECK_WARNING, CHECK_AT_EVENT, 1, "the event has no actions"},
    {"NoTerrain", [](MISSION& m) { m.info.terrain[0] = 0; }, CHECK_NO_TERRAIN, CHECK_ERROR,
     CHECK_AT_GENERAL, 0, "the mission names no terrain"},
    {"FogOutOfRange", [](MISSION& m) { m.info.fog_level = 8; }, CHECK_BAD_VALUE, CHECK_ERROR,
     CHECK_AT_GENERAL, 0, "fog level 8 is outside 0 to 7"},
    {"TriggerCountOutOfRange", [](MISSION& m) { m.events[1].trigger_count = 11; },
     CHECK_BAD_VALUE, CHECK_ERROR, CHECK_AT_EVENT, 1,
     "the event counts 11 triggers; it holds 0 to 10"},
    {"PlayerRangeEmpty",
     [](MISSION& m) {
       m.items[TANK_C].nolessthan = 4;
       m.items[TANK_C].nomorethan = 2;
     },
     CHECK_PLAYER_RANGE, CHECK_WARNING, CHECK_AT_ITEM, TANK_C,
     "\"no less than\" 4 is above \"no more than\" 2: the item is never in the game"},
    {"ItemsAtCapacity", [](MISSION& m) { Grow(m, MIS_MAX_ITEMS, kTank); }, CHECK_AT_CAPACITY,
     CHECK_WARNING, CHECK_AT_GENERAL, 0,
     "the page holds 5000 items, the most it can hold: no item can be added"},
    {"ListBeyondCapacity",
     [](MISSION& m) {
       // Adds the numbers 4 to 65 to the three markers already in list 1, one more than the 64 it
       // keeps. The numbers differ from each other, as equal ones would add findings about the
       // same waypoint.
       for (int n = 4; n <= MIS_MAX_WAYPOINT_POINTS + 1; ++n) {
         int i = Add(m, kWp, 0, 0);
         m.items[i].waypoint_id = 1;
         m.items[i].wpnumber = n;
       }
     },
     CHECK_AT_CAPACITY, CHECK_ERROR, CHECK_AT_WAYPOINT, 1,
     "the list has 65 waypoint markers; only the first 64 are kept"},
    {"NameTooLong", [](MISSION& m) { str_Copy(m.info.name, std::string(33, 'n')); },
     CHECK_LONG_TEXT, CHECK_ERROR, CHECK_AT_GENERAL, 0,
     "the mission name has 33 characters; the binary mission keeps 32"},
    {"WavFileTooLong", [](MISSION& m) { str_Copy(m.wav_lists[0].file_name, "a_long_name_1.wav"); },
     CHECK_LONG_TEXT, CHECK_ERROR, CHECK_AT_GENERAL, 0,
     "the file name of wav list 0 has 17 characters; the binary mission keeps 16"},
    {"LoadoutWeaponUnknown", [](MISSION& m) { m.info.loadout_sidearm[2] = 3; },
     CHECK_UNKNOWN_WEAPON, CHECK_ERROR, CHECK_AT_GENERAL, 0,
     "sidearm 3 of player class 2 is not in the weapon table"},
};

// Takes the catalogue set-up from Check and adds the fault as the test's parameter.
class CheckFault : public Check, public ::testing::WithParamInterface<FAULT> {};

TEST_P(CheckFault, GivesExactlyItsFinding) {
  const FAULT& fault = GetParam();
  auto m = CleanMission();
  fault.apply(*m);
  CHECK_REPORT r;
  check_Mission(*m, r);
  // Must be an ASSERT, since the first finding is read right after it. If there are several, the
  // message shows the second one, which usually tells which further rule the fault has broken.
  ASSERT_EQ(r.findings.size(), 1u) << (r.findings.size() > 1 ? check_Line(*m, r.findings[1]) : "");
  const CHECK_FINDING& f = r.findings[0];
  // Compares the names of the kinds, so that a failure prints words and not two numbers.
  EXPECT_STREQ(check_KindName(f.kind), check_KindName(fault.kind));
  EXPECT_EQ(f.severity, fault.severity);
  EXPECT_EQ(f.place, fault.place);
  EXPECT_EQ(f.number, fault.number);
  EXPECT_EQ(check_Sentence(f), fault.sentence);
  // The one finding must be counted under its own severity and leave the other count at 0.
  EXPECT_EQ(r.errors, fault.severity == CHECK_ERROR ? 1 : 0);
  EXPECT_EQ(r.warnings, fault.severity == CHECK_WARNING ? 1 : 0);
}

// Names each run after its fault, as in Kinds/CheckFault.GivesExactlyItsFinding/UnknownType, so a
// single case can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Kinds, CheckFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Fails when a kind of finding has no entry in the fault table, so a new kind needs a fault case
// as well. It relies on the kinds being numbered from 0 up to CHECK_KIND_COUNT.
TEST_F(Check, EveryKindHasAFaultCase) {
  bool seen[CHECK_KIND_COUNT] = {};
  for (const FAULT& f : kFaults) seen[f.kind] = true;
  for (int k = 0; k < CHECK_KIND_COUNT; ++k) EXPECT_TRUE(seen[k]) << check_KindName(k);
}

TEST_F(Check, LineShowsSeverityKindPlaceAndSentence) {
  auto m = CleanMission();
  // Three faults in three sorts of place: an item, an event and a group. The expected order is by
  // place, items before groups before events, and not the order in which the faults are made here.
  m->items[TANK_C].id = 0;
  m->events[0].triggers[1].values[3] = 7;
  m->groups[2].commander = 99;
  CHECK_REPORT r;
  check_Mission(*m, r);
  ASSERT_EQ(r.findings.size(), 3u);
  // The parts of a line are separated by tabs: severity, kind, place and sentence. The place shows
  // the item's index, 2, next to its id, 0.
  EXPECT_EQ(check_Line(*m, r.findings[0]), "error\tbad-id\titem 2 (id 0)\tid 0 is below 1");
  EXPECT_EQ(check_Where(*m, r.findings[1]), "group 2");
  EXPECT_EQ(check_Line(*m, r.findings[2]),
            "error\tmissing-event\tevent 0 \"Alarm\"\ttrigger 2 names event 7, which does not exist");
  EXPECT_EQ(r.findings[0].item, TANK_C);  // what a double-click selects
}

TEST_F(Check, SentencesComeFromTheTextTableWhenItHasThem) {
  auto m = CleanMission();
  m->items[TANK_C].id = -4;
  CHECK_REPORT r;
  check_Mission(*m, r);
  ASSERT_EQ(r.findings.size(), 1u);
  // The table holds a pattern for this one kind. The sentence is put together when it is asked
  // for, so the same finding reads differently once the table is set, with its number -4 filled
  // in.
  TEXT_SOURCE_SECTION s{"Mission Check", {{"BAD_ID", "Nummer %i ist zu klein", 0}}};
  text_SetUiTable(table_FromBytes(table_Build({&s, 1})));
  EXPECT_EQ(check_Sentence(r.findings[0]), "Nummer -4 ist zu klein");
  // Takes the table away again, which brings back the built-in sentence. The table is shared by
  // the whole program and would otherwise reach later tests.
  text_SetUiTable(nullptr);
  EXPECT_EQ(check_Sentence(r.findings[0]), "id -4 is below 1");
}

}  // namespace
