// Mission record: a new mission's defaults, the four program-wide records, the three derived
// tables, item numbering and the wind list.
#include "mission/mission.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/door.h"
#include "mission/testing.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// Catalogue: index 0 is a placeholder (the not-found result), then the two marker types.
constexpr const char* kCatalogue =
    "begin NOTHING\n id 100000\nend\n"
    "begin MARKER_WAYPOINT\n id 106005\n type marker\nend\n"
    "begin MARKER_AREA\n id 106013\n type marker\nend\n"
    "begin SOLDIER\n id 103001\n type person\nend\n";

// Writes text with CR LF line ends as items.def and loads it.
void LoadCatalogue(const test::TempDir& dir, const char* text) {
  std::string crlf;
  // The sample texts are written with plain LF for readability, so each one is turned into CR LF
  // here, byte by byte.
  for (const char* c = text; *c; ++c) crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  test::WriteText(dir / "items.def", crlf);
  // A failed assertion in a helper returns from the helper alone. The calling test goes on, and
  // its later checks then run against a missing catalogue.
  ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
}

// Every test starts with a loaded catalogue, a UI text table and one untouched record, and works
// on that record through page. The catalogue and the table are shared by the whole process, which
// is why TearDown gives them back.
class Mission : public ::testing::Test {
 protected:
  // The order matters: a new record takes its group names from the UI table, so the table has to
  // be set before testing_NewRecord runs. With the order reversed, the "Blue Team" and "Red Team"
  // checks would fail.
  void SetUp() override {
    headless_ClearMessages();
    const std::vector<TEXT_SOURCE_SECTION> ui = {
        {"Players", {{"BLUEPLAYERS", "Blue Team", 1}, {"REDPLAYERS", "Red Team", 2}}}};
    text_SetUiTable(table_FromBytes(table_Build(ui)));
    LoadCatalogue(dir, kCatalogue);
    page = testing_NewRecord();
    ASSERT_TRUE(page);
  }
  void TearDown() override {
    items_Free();
    text_SetUiTable(nullptr);
  }

  // Appends an item of type_id with its catalogue index resolved.
  MIS_ITEM& Add(int type_id, int x = 0, int y = 0) {
    // The count goes up before the type is resolved, because mission_ResolveItemType ignores an
    // index that is not yet an item. The slot may hold old data, so it is blanked first. A type_id
    // matches the catalogue id less 100000: 3001 finds id 103001. The returned reference points
    // into the record's own array, so later calls of Add don't move it.
    int i = page->item_count++;
    MIS_ITEM& item = page->items[i];
    item = MIS_ITEM{};
    item.type_id = type_id;
    item.position = {x, y, 0};
    mission_ResolveItemType(*page, i);
    return item;
  }

  test::TempDir dir;
  std::unique_ptr<MISSION> page;
};

// Reads the record just as SetUp made it, so a default that depends on an explicit mission_Clear
// would show up here as a failure.
TEST_F(Mission, NewMissionDefaults) {
  const MISSION& m = *page;
  EXPECT_STREQ(m.groups[1].description, "Blue Team");
  EXPECT_STREQ(m.groups[2].description, "Red Team");
  EXPECT_STREQ(m.groups[3].description, "");
  EXPECT_STREQ(m.groups[0].description, "");
  // WHITE, YELLOW, RED, ORANGE, GREEN, CYAN, VIOLET, PINK, MAGENTA, BLUE, GRAY, DARKRED,
  // PURPLE, DARKBLUE, DARKGREEN, TEAL, BLACK in the named colour table.
  const int colors[17] = {16, 2, 3, 0, 4, 9, 17, 18, 19, 5, 6, 15, 8, 20, 21, 14, 1};
  // Colour 0 is a real entry, used by layer 3, and is also what the layers from 17 up hold. A zero
  // therefore doesn't tell a named layer from an unnamed one.
  for (int l = 0; l < 17; ++l) EXPECT_EQ(m.layers[l].color, colors[l]) << "layer " << l;
  for (int l = 17; l < MIS_MAX_LAYERS; ++l) EXPECT_EQ(m.layers[l].color, 0) << "layer " << l;
  // One entry per loadout class is needed, since the loop below indexes this array up to
  // MIS_LOADOUT_CLASSES. The other four slots are the same for every class.
  const int primary[5] = {3, 12, 13, 13, 13};
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
    EXPECT_EQ(m.info.loadout_primary[c], primary[c]);
    EXPECT_EQ(m.info.loadout_secondary[c], 16);
    EXPECT_EQ(m.info.loadout_sidearm[c], 26);
    EXPECT_EQ(m.info.loadout_explosives[c], 30);
    EXPECT_EQ(m.info.loadout_auxiliary[c], 37);
  }
  EXPECT_EQ(m.item_count, 0);
  EXPECT_EQ(m.selected_count, 0);
  EXPECT_EQ(m.selected_flags[0], 0);
  EXPECT_EQ(m.event_count, 0);
  EXPECT_EQ(m.winds, nullptr);
  EXPECT_EQ(m.wind_count, 0);
  EXPECT_STREQ(m.info.terrain, "");
  EXPECT_STREQ(m.info.file_path, "");
  EXPECT_EQ(m.terrain_detail, 0);
  EXPECT_EQ(m.char_map_modified, 0);
  // A new record has no elevation plane. One exists only after terrain_ElevationMut has been
  // called, so readers of mission_ElevationPlane must be ready for null.
  EXPECT_EQ(m.terrain.elevation, nullptr);
  EXPECT_EQ(mission_ElevationPlane(m), nullptr);
}

// Puts a non-default value into many parts of the record, then checks that one mission_Clear
// brings back the state of a new mission.
TEST_F(Mission, ClearEmptiesEverySection) {
  MISSION& m = *page;
  str_Copy(m.info.name, "Old");
  str_Copy(m.info.file_path, "C:\\old.mis");
  m.info.attrib = 0xFFFFFFFFu;
  m.info.hidden_layers = 5;
  m.info.default_layer = 3;
  Add(3001).hidden = 1;
  m.selected[m.selected_count++] = 0;
  m.selected_flags[0] = 1;
  // The count says 3 while slot 200 is filled below. Clearing only the counted events would leave
  // "late" behind, so this proves that the whole array is reset.
  m.event_count = 3;
  str_Copy(m.events[200].name, "late");
  m.events[200].triggers[9].values[7] = 4;
  str_Copy(m.groups[1].description, "Custom");
  str_Copy(m.groups[5].description, "Five");
  m.layers[20].color = 7;
  str_Copy(m.wav_lists[31].file_name, "x.wav");
  str_Copy(m.area_triggers[99].description, "zone");
  str_Copy(m.briefing, "brief");
  m.subgoals_win[0] = 2;
  m.subgoals_lose[3] = 5;
  m.terrain_detail = 1;
  m.char_map_modified = 1;
  // The wind segment and the elevation plane on the next line are separate allocations hanging off
  // the record. Clearing must release them and null the pointers, not just reset the counts.
  ASSERT_TRUE(mission_AppendWind(m, true));
  ASSERT_TRUE(terrain_ElevationMut(m.terrain));

  mission_Clear(m);
  EXPECT_STREQ(m.info.name, "");
  EXPECT_STREQ(m.info.file_path, "");
  EXPECT_EQ(m.info.attrib, 0u);
  EXPECT_EQ(m.info.hidden_layers, 0u);
  EXPECT_EQ(m.info.default_layer, 0);
  EXPECT_EQ(m.item_count, 0);
  // Slot 0 is read although item_count is now 0: the old item's contents must be gone, not merely
  // out of reach.
  EXPECT_EQ(m.items[0].type_id, 0);
  EXPECT_EQ(m.items[0].hidden, 0);
  EXPECT_EQ(m.selected_count, 0);
  EXPECT_EQ(m.event_count, 0);
  EXPECT_STREQ(m.events[200].name, "");
  EXPECT_EQ(m.events[200].triggers[9].values[7], 0);
  // Clearing means returning to defaults, not blanking: group 1 gets its table name back in place
  // of "Custom", while group 5, which has no table name, becomes empty.
  EXPECT_STREQ(m.groups[1].description, "Blue Team");
  EXPECT_STREQ(m.groups[5].description, "");
  EXPECT_EQ(m.layers[20].color, 0);
  EXPECT_STREQ(m.wav_lists[31].file_name, "");
  EXPECT_STREQ(m.area_triggers[99].description, "");
  EXPECT_STREQ(m.briefing, "");
  EXPECT_EQ(m.subgoals_win[0], MIS_SUBGOAL_NONE);  // a new mission has no sub goals
  EXPECT_EQ(m.subgoals_lose[3], MIS_SUBGOAL_NONE);
  EXPECT_EQ(m.terrain_detail, 0);
  EXPECT_EQ(m.char_map_modified, 0);
  EXPECT_EQ(m.winds, nullptr);
  EXPECT_EQ(m.wind_count, 0);
  EXPECT_EQ(m.terrain.elevation, nullptr);
}

// Only an empty description is filled from the table. A name the user typed survives, so the
// function can be called on a mission that already has group names.
TEST_F(Mission, DefaultGroupNamesKeepExistingDescriptions) {
  str_Copy(page->groups[1].description, "Mine");
  page->groups[2].description[0] = '\0';
  mission_SetDefaultGroupNames(*page);
  EXPECT_STREQ(page->groups[1].description, "Mine");
  EXPECT_STREQ(page->groups[2].description, "Red Team");
}

// Covers the records that live as long as the program: two pages, the clipboard and the scratch
// page. Unlike the fixture's page they keep their contents between tests, so the test begins by
// initialising them.
TEST_F(Mission, ProgramWideRecords) {
  mission_InitRecords();
  EXPECT_EQ(mission_CurrentPageIndex(), 0);
  MISSION* p1 = testing_Page(0);
  MISSION* p2 = testing_Page(1);
  ASSERT_TRUE(p1 && p2);
  EXPECT_NE(p1, p2);
  EXPECT_EQ(testing_Page(2), nullptr);
  EXPECT_EQ(testing_Page(-1), nullptr);
  EXPECT_EQ(&testing_CurrentPage(), p1);
  EXPECT_NE(&testing_Clipboard(), &testing_ScratchPage());
  EXPECT_NE(&testing_Clipboard(), p1);
  EXPECT_STREQ(p2->groups[1].description, "Blue Team");

  // Clearing page 2 while page 1 is current leaves page 1 alone.
  str_Copy(p1->info.name, "Page one");
  p1->item_count = 1;
  p2->item_count = 4;
  // Blanking the name first makes the later "Red Team" check meaningful: it can pass only if
  // mission_Clear fills the name again.
  str_Copy(p2->groups[2].description, "");
  mission_Clear(*p2);
  EXPECT_STREQ(p1->info.name, "Page one");
  EXPECT_EQ(p1->item_count, 1);
  EXPECT_EQ(p2->item_count, 0);
  EXPECT_STREQ(p2->groups[2].description, "Red Team");

  mission_SetCurrentPageIndex(1);
  EXPECT_EQ(&testing_CurrentPage(), p2);
  // There are just pages 0 and 1. An index of 2 is ignored and the current page stays 1; it is
  // neither clamped nor wrapped.
  mission_SetCurrentPageIndex(2);
  EXPECT_EQ(mission_CurrentPageIndex(), 1);
  mission_SetCurrentPageIndex(0);
  // Initialising again empties the same records in place: p1 was fetched before this call and is
  // still read after it, with its item_count going from 1 to 0.
  mission_InitRecords();
  EXPECT_EQ(p1->item_count, 0);
}

// The items by index are 0 (list 0), 1 (list 200), 2 to 4 (list 7, numbered 5, 1, 3) and 5, a
// soldier. The rebuild derives the lists from the items, so whatever the lists held before must
// not matter.
TEST_F(Mission, WaypointListsSortByNumberAndDropBadListIds) {
  Add(6005).waypoint_id = 0;
  MIS_ITEM& far = Add(6005);
  far.waypoint_id = 200;
  const int numbers[3] = {5, 1, 3};
  for (int n : numbers) {
    MIS_ITEM& w = Add(6005);
    w.waypoint_id = 7;
    w.wpnumber = n;
  }
  Add(3001).waypoint_id = 7;  // not a marker: not in the list, id kept
  page->waypoints[7].point_count = 9;
  page->waypoints[50].point_count = 3;  // stale: cleared

  mission_RebuildWaypoints(*page);
  EXPECT_EQ(page->items[0].waypoint_id, 0);
  // List id 200 is beyond the last list, so the marker is put back to 0, which means no list. This
  // is a case where the rebuild changes an item and not just the table.
  EXPECT_EQ(page->items[1].waypoint_id, 0);
  EXPECT_EQ(page->items[5].waypoint_id, 7);
  EXPECT_EQ(page->waypoints[50].point_count, 0);
  const MIS_WAYPOINT& list = page->waypoints[7];
  ASSERT_EQ(list.point_count, 3);
  // The points are item indices, not item ids or waypoint numbers. Numbers 5, 1, 3 on items 2, 3,
  // 4 sort to items 3, 4, 2.
  EXPECT_EQ(list.points[0], 3);  // wpnumber 1
  EXPECT_EQ(list.points[1], 4);  // wpnumber 3
  EXPECT_EQ(list.points[2], 2);  // wpnumber 5
  EXPECT_EQ(page->waypoints[0].point_count, 0);
}

// Fixes the exact result for ties, which a stable sort would not reproduce: it would give 1, 3, 0,
// 2.
TEST_F(Mission, WaypointSortKeepsItemOrderOnEqualNumbers) {
  for (int n : {2, 1, 2, 1}) {
    MIS_ITEM& w = Add(6005);
    w.waypoint_id = 1;
    w.wpnumber = n;
  }
  mission_RebuildWaypoints(*page);
  // Traced for numbers 2, 1, 2, 1: place 0 swaps with place 1, giving items 1, 0, 2, 3. Place 1
  // then skips its equal at place 2 and swaps with place 3, giving 1, 3, 2, 0.
  const MIS_WAYPOINT& list = page->waypoints[1];
  ASSERT_EQ(list.point_count, 4);
  // The exchange sort: equal keys are never swapped, but a swap can move one past another.
  const int expected[4] = {1, 3, 2, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.points[i], expected[i]) << i;
}

// Waypoint numbers fall from 100 to 31 as the item index rises. The list fills in item order and
// is sorted afterwards, so items 64 to 69 are dropped even though theirs are the lowest numbers.
// Item 63, numbered 37, therefore comes first.
TEST_F(Mission, WaypointListHoldsAtMost64Markers) {
  for (int i = 0; i < 70; ++i) {
    MIS_ITEM& w = Add(6005);
    w.waypoint_id = 3;
    w.wpnumber = 100 - i;
  }
  mission_RebuildWaypoints(*page);
  const MIS_WAYPOINT& list = page->waypoints[3];
  ASSERT_EQ(list.point_count, MIS_MAX_WAYPOINT_POINTS);
  EXPECT_EQ(list.points[0], 63);  // the first 64 markers, sorted
  EXPECT_EQ(list.points[63], 0);
  EXPECT_EQ(page->items[69].waypoint_id, 3);  // left out of the list but not changed
}

// The waypoint type now sits at index 0, which doubles as the not-found result, so the rebuild
// takes it as absent. Lists are emptied before that lookup, hence the cleared count beside an
// untouched list id of 200.
TEST_F(Mission, WithoutMarkerTypeListsStayEmpty) {
  LoadCatalogue(dir, "begin WAYPOINT_FIRST\n id 106005\nend\n");  // index 0 = not found
  Add(6005).waypoint_id = 200;
  page->waypoints[4].point_count = 2;
  mission_RebuildWaypoints(*page);
  EXPECT_EQ(page->waypoints[4].point_count, 0);
  EXPECT_EQ(page->items[0].waypoint_id, 200);  // the rebuild stopped before the items
}

// Group 63 is the last one that counts. Ids 64 and -1 fall just outside and must not be used as an
// index, and id 0 means no group, so it is not counted either.
TEST_F(Mission, GroupCountsIgnoreOutOfRangeIds) {
  const int ids[] = {1, 1, 63, 0, 64, -1, 2};
  for (int g : ids) Add(3001).group_id = g;
  page->groups[5].member_count = 9;
  mission_RebuildGroupCounts(*page);
  EXPECT_EQ(page->groups[1].member_count, 2);
  EXPECT_EQ(page->groups[2].member_count, 1);
  EXPECT_EQ(page->groups[63].member_count, 1);
  EXPECT_EQ(page->groups[0].member_count, 0);
  EXPECT_EQ(page->groups[5].member_count, 0);
}

// A trigger's number comes from its markers' wpnumber, and its rectangle is the smallest one
// around them. The soldier at (-500, -500) shares number 7 and would stretch the rectangle if item
// types were not checked.
TEST_F(Mission, AreaTriggerRectangleFromItsMarkers) {
  Add(3001, -500, -500).wpnumber = 7;  // not a marker
  Add(6013, 10, 40).wpnumber = 7;
  Add(6013, 30, 20).wpnumber = 7;
  Add(6013, 5, 30).wpnumber = 2;
  page->area_triggers[9].id = 9;  // stale
  mission_RebuildAreaTriggers(*page);
  const MIS_AREATRIG& a = page->area_triggers[7];
  EXPECT_EQ(a.id, 7);
  EXPECT_EQ(a.min_x, 10);
  EXPECT_EQ(a.max_x, 30);
  EXPECT_EQ(a.min_y, 20);
  EXPECT_EQ(a.max_y, 40);
  // The corner item is the marker with the smallest x: item 1 at x 10, although the smallest y,
  // 20, belongs to item 2.
  EXPECT_EQ(a.corner_item, 1);
  EXPECT_EQ(page->area_triggers[2].id, 2);
  EXPECT_EQ(page->area_triggers[2].corner_item, 3);
  EXPECT_EQ(page->area_triggers[9].id, 0);

  // A marker further west becomes the corner item.
  Add(6013, -4, 25).wpnumber = 7;
  // The new marker is item 4 at x -4, west of the former minimum of 10, so both the corner item
  // and min_x move to it.
  mission_RebuildAreaTriggers(*page);
  EXPECT_EQ(page->area_triggers[7].corner_item, 4);
  EXPECT_EQ(page->area_triggers[7].min_x, -4);
}

// Usable trigger numbers run from 1 to 99. The values tried are zero, the first one past the end
// and a negative one; none may write to the table.
TEST_F(Mission, AreaTriggerMarkersWithOtherNumbersChangeNothing) {
  for (int n : {0, 100, -3}) {
    SCOPED_TRACE(n);
    // Each round drops the previous marker, so the only one present is the one under test.
    page->item_count = 0;
    Add(6013, 10, 10).wpnumber = n;
    mission_RebuildAreaTriggers(*page);
    for (int a = 0; a < MIS_MAX_AREATRIGS; ++a) EXPECT_EQ(page->area_triggers[a].id, 0) << a;
  }
}

// The next id is one above the highest in use and at least 1: ids 4, 9, 2 give 10, while a lone -5
// still gives 1. Gaps such as 3 are not filled.
TEST_F(Mission, NextItemId) {
  EXPECT_EQ(mission_NextItemId(*page), 1);
  for (int id : {4, 9, 2}) Add(3001).id = id;
  EXPECT_EQ(mission_NextItemId(*page), 10);
  // Lowering the count takes the items with ids 9 and 2 out of consideration; only slot 0 is
  // looked at from here on.
  page->item_count = 1;
  page->items[0].id = -5;
  EXPECT_EQ(mission_NextItemId(*page), 1);
  page->items[0].id = INT32_MAX;
  EXPECT_EQ(mission_NextItemId(*page), INT32_MAX);  // no overflow
}

// A new order is a permutation of the items: anything else leaves the page as it was.
TEST_F(Mission, ReorderItemsTakesOnlyAPermutationOfTheItems) {
  for (int id : {10, 20, 30}) Add(3001).id = id;
  struct CASE {
    std::vector<int> order;
    bool taken;
    std::vector<int> ids;  // afterwards
  };
  // An order lists, for each new place, the old index that moves there. {2, 0, 1} thus gives 30,
  // 10, 20; read the other way round it would give 20, 30, 10, so this case also fixes the
  // direction.
  const CASE cases[] = {
      {{0, 1}, false, {10, 20, 30}},        // too short
      {{0, 1, 2, 0}, false, {10, 20, 30}},  // too long
      {{0, 0, 2}, false, {10, 20, 30}},     // an item twice
      {{0, 1, 3}, false, {10, 20, 30}},     // not an item
      {{0, -1, 2}, false, {10, 20, 30}},    // not an item either
      {{2, 0, 1}, true, {30, 10, 20}},      // a permutation
  };
  for (const CASE& c : cases) {
    // The ids are set afresh for each case, so no case depends on whether an earlier order was
    // taken.
    for (int i = 0; i < 3; ++i) page->items[i].id = (i + 1) * 10;
    EXPECT_EQ(mission_ReorderItems(*page, c.order), c.taken) << ::testing::PrintToString(c.order);
    std::vector<int> ids;
    for (int i = 0; i < page->item_count; ++i) ids.push_back(page->items[i].id);
    EXPECT_EQ(ids, c.ids) << ::testing::PrintToString(c.order);
  }
}

TEST_F(Mission, ResolveItemTypeUsesIndexZeroForUnknownTypes) {
  MIS_ITEM& known = Add(3001);
  // Catalogue entries count from 0 in file order, which makes SOLDIER number 3.
  EXPECT_EQ(known.def_index, 3);
  EXPECT_EQ(known.kind, ITEM_KIND_PERSON);
  MIS_ITEM& unknown = Add(4242);
  EXPECT_EQ(unknown.def_index, 0);
  EXPECT_EQ(unknown.kind, items_Get(0)->kind);
  mission_ResolveItemType(*page, 99);  // not an item: nothing
}

// The record owns its wind segments as a linked list with a pointer to the tail. The live
// allocation count shows that none are leaked.
TEST_F(Mission, WindListAppendsRestartsAndFrees) {
  int before = tag_LiveCount();
  MIS_WIND* a = mission_AppendWind(*page, false);
  ASSERT_TRUE(a);
  a->heading = 64;
  MIS_WIND* b = mission_AppendWind(*page, false);
  ASSERT_TRUE(b);
  EXPECT_EQ(page->wind_count, 2);
  EXPECT_EQ(page->winds, a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, nullptr);
  EXPECT_EQ(page->wind_last, b);  // the next segment is appended there, without a walk
  EXPECT_STREQ(b->name, "");
  // Passing true frees the existing segments and starts over with one. After this call a and b
  // point to freed memory and must not be read.
  MIS_WIND* c = mission_AppendWind(*page, true);
  EXPECT_EQ(page->winds, c);
  EXPECT_EQ(page->wind_last, c);
  EXPECT_EQ(page->wind_count, 1);
  EXPECT_EQ(tag_LiveCount(), before + 1);
  mission_FreeWinds(*page);
  EXPECT_EQ(page->wind_count, 0);
  EXPECT_EQ(page->wind_last, nullptr);
  EXPECT_EQ(tag_LiveCount(), before);
}

TEST_F(Mission, StringsStayInTheirFields) {
  str_Copy(page->info.terrain, "a_very_long_terrain_name");
  // The field takes 15 characters and the terminator; the copy is cut there and must not spill
  // into other fields.
  EXPECT_EQ(std::string(page->info.terrain), "a_very_long_ter");
  EXPECT_EQ(page->info.cnv_file[0], '\0');
}

}  // namespace

namespace {

// Bytes of [begin, end) whose pages are resident, by mincore.
size_t ResidentBytes(const void* begin, const void* end) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // mincore wants a page-aligned start, so the range grows outward to whole pages. With 4096-byte
  // pages, 0x1010 to 0x2010 becomes 0x1000 to 0x3000, two pages. The mask works because a page
  // size is a power of two.
  uintptr_t first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
  uintptr_t last = (reinterpret_cast<uintptr_t>(end) + page - 1) & ~(page - 1);
  size_t pages = (last - first) / page;
  std::vector<unsigned char> vec(pages);
  if (mincore(reinterpret_cast<void*>(first), last - first, vec.data()) != 0) return SIZE_MAX;
  size_t resident = 0;
  // mincore fills one byte per page, and only its lowest bit says whether the page is in memory.
  for (unsigned char v : vec)
    if (v & 1) resident += page;
  return resident;
}

// Large item arrays cost little until they are touched, so resident pages are measured here, not
// sizeof. A start-up step that writes through an entire record would show up in this number.
TEST_F(Mission, StartupRecordsStayUnder8MBBeyondTheItemArrays) {
  mission_InitRecords();
  MISSION* records[4] = {testing_Page(0), testing_Page(1), &testing_Clipboard(),
                         &testing_ScratchPage()};
  size_t total = 0;
  size_t items = 0;
  for (MISSION* m : records) {
    total += ResidentBytes(m, m + 1);
    // The item array lies inside the record, so its pages were already counted in total, and
    // subtracting them at the end can't go below zero.
    items += ResidentBytes(m->items, m->items + MIS_MAX_ITEMS);
    // The terrain planes are separate allocations that the measurement doesn't cover. They have to
    // be null here for the figure to be the full cost.
    EXPECT_EQ(m->terrain.color, nullptr);
    EXPECT_EQ(m->terrain.elevation, nullptr);
    EXPECT_EQ(m->terrain.detail_tiles, nullptr);
  }
  ASSERT_NE(total, SIZE_MAX);
  std::printf(
      "sizeof(MISSION) %zu, items array %zu; resident after start-up: %zu bytes, of "
      "which item arrays %zu, beyond them %zu\n",
      sizeof(MISSION), sizeof(MISSION::items), total, items, total - items);
  // The limit covers all four records together. The item arrays are printed but not limited.
  EXPECT_LT(total - items, 8u * 1024 * 1024);
}

}  // namespace
