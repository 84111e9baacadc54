// Item editing: selection order and picking, insert defaults and the full page, copy / cut /
// paste across pages, delete, hide, moves with and without absolute heights, numeric copy,
// duplicate, select all, wrap, blink group statistics and the group rotation arithmetic.
#include "mission/itemedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// The order matters: SOLDIER_GOOD is the third record, which is the def_index 2 that
// InsertSetsTheDefaults expects, and NOTHING in first place is what an unknown name falls back to.
constexpr const char* kCatalogue =
    "begin NOTHING\nend\n"
    "begin MARKER_WAYPOINT\n id 106005\n type marker\nend\n"
    "begin SOLDIER_GOOD\n id 103001\n type person\n attrib: good\nend\n"
    "begin SOLDIER_EVIL\n id 103002\n type person\n attrib: evil\nend\n"
    "begin SOLDIER_BOTH\n id 103003\n type person\n attrib: good evil\nend\n"
    "begin TANK\n id 101001\n type vehicle\nend\n"
    "begin TREE_BIG\n id 102000\n type decoration\n random_size 2\nend\n"
    "begin TREE_01\n id 102001\n type decoration\nend\n"
    "begin TREE_02\n id 102002\n type decoration\nend\n";

// Pixels are world units in a 1000 x 1000 image.
bool Project(int32_t x, int32_t y, int* sx, int* sy) {
  *sx = x;
  *sy = y;
  return x >= 0 && x <= 999 && y >= 0 && y <= 999;
}

// Visible: not hidden and not of team 4 (standing in for the view's switches).
bool Visible(const MISSION&, const MIS_ITEM& item) { return item.hidden == 0 && item.team != 4; }

// Ground rising eastwards: x / 2.
int32_t Slope(const MISSION&, int32_t x, int32_t) { return x / 2; }

class ItemEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_ClearMessages();
    std::string crlf;
    for (const char* c = kCatalogue; *c; ++c)
      crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    test::WriteText(dir / "items.def", crlf);
    ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
    mission_InitRecords();
    page = testing_Page(0);
    other = testing_Page(1);
  }
  void TearDown() override {
    mission_InitRecords();
    mission_Clear(testing_Clipboard());
    items_Free();
  }

  // Returns the index of the new item, or -1 when the page is full. On an empty page the indices
  // follow the order of the calls, which the tests rely on when they name items by number.
  int Put(int x, int y, int type_id = 1001) { return edit_InsertItem(*page, type_id, x, y, 0); }

  // Copies the list in selection order, not sorted: the order tells which item is the anchor and
  // in what order copies are made.
  std::vector<int> Selection(const MISSION& m) const {
    return std::vector<int>(m.selected, m.selected + m.selected_count);
  }

  test::TempDir dir;
  MISSION* page = nullptr;
  MISSION* other = nullptr;
};

using Ints = std::vector<int>;

// ---- selection ----

TEST_F(ItemEdit, AddRemoveToggleKeepOrderWithoutDuplicates) {
  for (int i = 0; i < 5; ++i) Put(i, i);
  EXPECT_TRUE(sel_Add(*page, 3));
  EXPECT_TRUE(sel_Add(*page, 1));
  EXPECT_FALSE(sel_Add(*page, 3));
  // Five items have the indices 0 to 4, so 5 is refused and the list stays as it was.
  EXPECT_FALSE(sel_Add(*page, 5));  // not an item
  EXPECT_TRUE(sel_Add(*page, 4));
  EXPECT_EQ(Selection(*page), (Ints{3, 1, 4}));
  // The anchor is the item added last, whatever its index; with nothing selected it is -1, as the
  // end of the test shows.
  EXPECT_EQ(sel_Anchor(*page), 4);
  EXPECT_TRUE(sel_Remove(*page, 1));
  EXPECT_FALSE(sel_Remove(*page, 1));
  EXPECT_EQ(Selection(*page), (Ints{3, 4}));
  // The result is the state after the call: false means the item is now deselected. Item 0 is then
  // appended, so {3, 4} becomes {4, 0} and not {0, 4}.
  EXPECT_FALSE(sel_Toggle(*page, 3));  // clicking a selected item deselects it
  EXPECT_TRUE(sel_Toggle(*page, 0));
  EXPECT_EQ(Selection(*page), (Ints{4, 0}));
  sel_Clear(*page);
  EXPECT_EQ(sel_Anchor(*page), -1);
}

TEST_F(ItemEdit, PickNearest) {
  Put(100, 100);              // 0
  Put(120, 100);              // 1
  Put(80, 100);               // 2: same distance from (100, 100) + 10 ... see below
  Put(5000, 5000);            // 3: outside the image
  page->items[1].hidden = 1;  // invisible
  // The reach is 255 pixels. Seen from 356, item 0 is 256 pixels away and too far; the hidden item
  // 1 would be 236 away, so the -1 also shows that it does not count.
  struct CASE {
    int sx, sy, expected;
  } cases[] = {
      {101, 100, 0},   // nearest
      {90, 100, 0},    // 0 and 2 at equal distance: the lower index
      {110, 100, 0},   // 1 is hidden
      {355, 100, 0},   // 255 pixels away
      {356, 100, -1},  // 256 pixels: none
      {999, 999, -1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
    EXPECT_EQ(sel_PickNearest(*page, c.sx, c.sy, Visible, Project), c.expected);
  }
  // Picking just returns an index; selecting the item is left to the caller.
  EXPECT_EQ(page->selected_count, 0);
}

TEST_F(ItemEdit, RectangleAddsAndRemovesVisibleItemsInside) {
  for (int i = 0; i < 6; ++i) Put(100 * i, 100);  // 0 ... 5 at x 0 ... 500
  page->items[2].team = 4;                        // invisible
  sel_Add(*page, 3);
  sel_Add(*page, 1);
  std::vector<std::pair<int, bool>> marked;
  // Records the calls of the callback, which gets the item's index and whether it is now selected.
  auto mark = [&marked](int index, bool selected) { marked.push_back({index, selected}); };
  // Shift band over already selected items: no duplicates, order kept, new ones appended.
  sel_Rectangle(*page, 400, 150, 100, 50, true, Visible, Project, mark);
  EXPECT_EQ(Selection(*page), (Ints{3, 1, 4}));
  // The corners were given from right to left and bottom to top, which makes no difference. Items
  // 1, 3 and 4 are reported although 1 and 3 were selected already; item 2 is inside but
  // invisible.
  EXPECT_EQ(marked.size(), 3u);
  // Ctrl band removes exactly the items inside (edges inclusive).
  marked.clear();
  // A band of no height still takes the items on its line: 3 at x 300 and 4 at x 400 both lie on
  // its edges.
  sel_Rectangle(*page, 300, 100, 400, 100, false, Visible, Project, mark);
  EXPECT_EQ(Selection(*page), (Ints{1}));
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0], std::make_pair(3, false));
}

TEST_F(ItemEdit, SameTypeAddsVisibleItemsOfTheAnchorsType) {
  Put(0, 0, 1001);
  Put(1, 0, 3001);
  Put(2, 0, 1001);
  Put(3, 0, 1001);
  page->items[3].hidden = 1;
  sel_SameType(*page, Visible);  // empty selection: nothing
  EXPECT_EQ(page->selected_count, 0);
  // The person is selected first and the tank last, so the tank is the anchor and its type is the
  // one looked for. Item 0 is appended, item 3 is hidden, and the person stays selected.
  sel_Add(*page, 1);
  sel_Add(*page, 2);
  sel_SameType(*page, Visible);
  EXPECT_EQ(Selection(*page), (Ints{1, 2, 0}));
}

TEST_F(ItemEdit, BlinkGroupSelectionMatchesEitherField) {
  for (int i = 0; i < 5; ++i) Put(i, 0);
  page->items[0].blink_group_a = 3;
  page->items[1].blink_group_b = 3;
  page->items[2].blink_group_a = 4;
  page->items[3].blink_group_b = 3;
  page->items[3].hidden = 1;
  page->items[4].blink_group_a = -3;
  sel_Add(*page, 2);
  // Group 0 means no group: the call adds nothing, although most of these items have a 0 in one of
  // their fields.
  sel_BlinkGroup(*page, 0, Visible);
  EXPECT_EQ(Selection(*page), (Ints{2}));
  sel_BlinkGroup(*page, 3, Visible);
  EXPECT_EQ(Selection(*page), (Ints{2, 0, 1}));  // not cleared first
  // The sign is part of the number: -3 finds item 4, which the call for group 3 left out.
  sel_BlinkGroup(*page, -3, Visible);
  EXPECT_EQ(Selection(*page), (Ints{2, 0, 1, 4}));
}

// Random selection changes, inserts, deletes, pastes, undos and redos on a small page, each
// compared with a plain list that looks entries up one by one: the order (the anchor last) is
// the list's, and an item counts as selected exactly while the list holds its index, also after
// the deletes, inserts and undos that renumber the items.
TEST_F(ItemEdit, SelectionFollowsAPlainListThroughRandomChanges) {
  std::mt19937 rng(28);
  auto pick = [&rng](int n) {
    return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0;
  };
  auto in = [](const Ints& list, int i) {
    return std::find(list.begin(), list.end(), i) != list.end();
  };
  auto visible_in_band = [&](int i, int x0, int x1) {
    const MIS_ITEM& it = page->items[i];
    return Visible(*page, it) && it.position.x >= x0 && it.position.x <= x1 && it.position.y >= 0 &&
           it.position.y <= 999;
  };
  for (int i = 0; i < 20; ++i) Put(pick(1000), pick(1000), pick(2) ? 1001 : 3001);
  Ints want;
  for (int step = 0; step < 3000; ++step) {
    const int n = page->item_count;
    const int i = pick(n + 2) - 1;  // now and then no item
    const int op = pick(12);
    SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
    switch (op) {
      case 0:
      case 1:
        EXPECT_EQ(sel_Add(*page, i), i >= 0 && i < n && !in(want, i));
        if (i >= 0 && i < n && !in(want, i)) want.push_back(i);
        break;
      case 2:
        EXPECT_EQ(sel_Remove(*page, i), in(want, i));
        std::erase(want, i);
        break;
      case 3: {
        const bool was = in(want, i);
        EXPECT_EQ(sel_Toggle(*page, i), !was && i >= 0 && i < n);
        if (was)
          std::erase(want, i);
        else if (i >= 0 && i < n)
          want.push_back(i);
        break;
      }
      case 4: {
        const bool add = pick(2) == 0;
        const int x0 = pick(1000);
        const int x1 = x0 + pick(400);
        sel_Rectangle(*page, x1, 999, x0, 0, add, Visible, Project);
        for (int k = 0; k < n; ++k) {
          if (!visible_in_band(k, x0, x1)) continue;
          if (add && !in(want, k)) want.push_back(k);
          if (!add) std::erase(want, k);
        }
        break;
      }
      case 5:
        if (!want.empty()) {
          const int type_id = page->items[want.back()].type_id;
          for (int k = 0; k < n; ++k)
            if (page->items[k].type_id == type_id && Visible(*page, page->items[k]) && !in(want, k))
              want.push_back(k);
        }
        sel_SameType(*page, Visible);
        break;
      case 6:
        if (pick(4) == 0) {
          sel_Clear(*page);
          want.clear();
        }
        break;
      case 7:
        edit_Delete(*page);
        want.clear();
        break;
      case 8:
        Put(pick(1000), pick(1000), pick(2) ? 1001 : 3001);
        page->items[page->item_count - 1].hidden = pick(5) == 0;
        break;
      case 9:
        if (!want.empty() && n + static_cast<int>(want.size()) < 80) {
          edit_Copy(*page);
          const int pasted = edit_Paste(*page, pick(100), 0, 0);
          want.clear();
          for (int k = 0; k < pasted; ++k) want.push_back(n + k);
        }
        break;
      default:  // undo and redo put back the selection of their step: take it from the page
        if (op == 10)
          undo_Undo(*page);
        else
          undo_Redo(*page);
        want = Selection(*page);
        for (int k : want) EXPECT_TRUE(k >= 0 && k < page->item_count) << k;
        EXPECT_EQ(std::set<int>(want.begin(), want.end()).size(), want.size());
        break;
    }
    ASSERT_EQ(Selection(*page), want);
    EXPECT_EQ(sel_Anchor(*page), want.empty() ? -1 : want.back());
    std::vector<bool> listed(MIS_MAX_ITEMS, false);
    for (int k : want) listed[static_cast<size_t>(k)] = true;
    for (int k = -1; k <= MIS_MAX_ITEMS; ++k)
      if (sel_Contains(*page, k) != (k >= 0 && k < MIS_MAX_ITEMS && listed[static_cast<size_t>(k)]))
        FAIL() << "item " << k;
  }
}

// ---- insert ----

TEST_F(ItemEdit, InsertSetsTheDefaults) {
  page->info.default_layer = 6;
  int i = edit_InsertItem(*page, 3001, 10, 20, 30);
  ASSERT_EQ(i, 0);
  const MIS_ITEM& m = page->items[i];
  EXPECT_EQ(m.type_id, 3001);
  // Ids start at 1 on an empty page. At the end of the test the item is given id 41, and the next
  // insert gets 42.
  EXPECT_EQ(m.id, 1);
  EXPECT_EQ(m.def_index, 2);
  EXPECT_EQ(m.kind, ITEM_KIND_PERSON);
  EXPECT_EQ(m.position.x, 10);
  EXPECT_EQ(m.position.y, 20);
  EXPECT_EQ(m.position.z, 30);
  EXPECT_EQ(m.layer, 6);
  EXPECT_EQ(m.waccuracy, 100);
  EXPECT_EQ(m.perception, 100);
  EXPECT_EQ(m.perfectionist, 100);
  EXPECT_EQ(m.edistances[0], 16);
  EXPECT_EQ(m.edistances[1], 1024);
  EXPECT_EQ(m.obliqueness, 15);
  EXPECT_EQ(m.movetimer, 3);
  EXPECT_EQ(m.crouchtimer, 3);
  EXPECT_EQ(m.shoottimer, 5);
  EXPECT_EQ(m.attention, 30);
  EXPECT_EQ(m.advancetimer, 10);
  EXPECT_EQ(m.fov, 180);
  EXPECT_EQ(m.wpdistance, 4);
  EXPECT_EQ(m.facing, 0);
  EXPECT_EQ(m.group_id, 0);
  EXPECT_EQ(m.hidden, 0);
  EXPECT_EQ(page->selected_count, 0);
  page->items[0].id = 41;
  EXPECT_EQ(page->items[edit_InsertItem(*page, 1001, 0, 0, 0)].id, 42);
}

TEST_F(ItemEdit, InsertTeamAndMoveTimerByType) {
  // SOLDIER_BOTH is good and evil at once and goes to team 2, so evil wins. The marker is the one
  // type here with no move timer. Type 4242 is not in the catalogue and is still inserted, with
  // kind 0.
  const struct {
    int type_id, team, movetimer, kind;
  } cases[] = {{3001, 1, 3, 3}, {3002, 2, 3, 3}, {3003, 2, 3, 3},
               {1001, 0, 3, 1}, {6005, 0, 0, 4}, {4242, 0, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type_id);
    const MIS_ITEM& m = page->items[edit_InsertItem(*page, c.type_id, 0, 0, 0)];
    EXPECT_EQ(m.team, c.team);
    EXPECT_EQ(m.movetimer, c.movetimer);
    EXPECT_EQ(m.kind, c.kind);
  }
}

TEST_F(ItemEdit, InsertOnAFullPageChangesNothing) {
  for (int i = 0; i < MIS_MAX_ITEMS; ++i) ASSERT_EQ(Put(i, 0), i);
  // A mark in an existing item: if the refused insert wrote its defaults there, the facing would
  // no longer be 77.
  page->items[4999].facing = 77;
  EXPECT_EQ(edit_InsertItem(*page, 1001, 0, 0, 0), -1);
  EXPECT_EQ(page->item_count, MIS_MAX_ITEMS);
  EXPECT_EQ(page->items[4999].facing, 77);
  EXPECT_EQ(edit_InsertByName(*page, "TANK", 0, 0, 0, true), -1);
}

TEST_F(ItemEdit, InsertByNamePicksVariantsAndRandomFacing) {
  int tank = edit_InsertByName(*page, "tank", 5, 6, 7, false);
  ASSERT_GE(tank, 0);
  EXPECT_EQ(page->items[tank].type_id, 1001);
  EXPECT_EQ(page->items[tank].facing, 0);
  // The choice is random, hence twenty rounds. TREE_BIG has random_size 2 and stands for TREE_01
  // and TREE_02; its own type 2000 must never be inserted. The facing is in whole degrees from 0
  // to 359.
  for (int n = 0; n < 20; ++n) {
    int tree = edit_InsertByName(*page, "TREE_BIG", 0, 0, 0, true);
    ASSERT_GE(tree, 0);
    int type = page->items[tree].type_id;
    EXPECT_TRUE(type == 2001 || type == 2002) << type;
    EXPECT_GE(page->items[tree].facing, 0);
    EXPECT_LT(page->items[tree].facing, 360);
  }
  // An unknown name is index 0, the catalogue's first record.
  int unknown = edit_InsertByName(*page, "NO_SUCH", 0, 0, 0, false);
  ASSERT_GE(unknown, 0);
  EXPECT_EQ(page->items[unknown].type_id, 0);
  // Without a catalogue there is no first record to fall back to, so the insert fails. TearDown
  // calls items_Free once more, which therefore has to work on an empty catalogue.
  items_Free();
  EXPECT_EQ(edit_InsertByName(*page, "TANK", 0, 0, 0, false), -1);
}

// ---- copy, cut, paste, delete ----

TEST_F(ItemEdit, CopyOnPageOnePasteOnPageTwo) {
  int a = Put(1000, 2000);
  int b = Put(1500, 2500);
  page->items[a].group_id = 5;
  page->items[a].layer = 3;
  page->items[a].hidden = 1;
  page->items[b].id = 70;
  sel_Add(*page, a);
  sel_Add(*page, b);  // the anchor
  edit_Copy(*page);
  const MISSION& clip = testing_Clipboard();
  ASSERT_EQ(clip.item_count, 2);
  EXPECT_EQ(Selection(clip), (Ints{0, 1}));
  EXPECT_EQ(clip.items[0].position.x, -500);
  EXPECT_EQ(clip.items[0].position.y, -500);
  EXPECT_EQ(clip.items[1].position.x, 0);
  EXPECT_EQ(clip.items[0].hidden, 0);
  EXPECT_EQ(page->item_count, 2);  // copy leaves the page alone
  EXPECT_EQ(Selection(*page), (Ints{a, b}));

  Put(0, 0);
  edit_InsertItem(*other, 1001, 0, 0, 0);
  other->items[0].id = 9;
  EXPECT_EQ(edit_Paste(*other, 100, 200, 7), 2);
  ASSERT_EQ(other->item_count, 3);
  EXPECT_EQ(other->items[1].id, 10);
  EXPECT_EQ(other->items[2].id, 11);
  EXPECT_EQ(other->items[1].group_id, 5);
  EXPECT_EQ(other->items[1].layer, 3);
  EXPECT_EQ(other->items[1].position.x, -400);
  EXPECT_EQ(other->items[1].position.y, -300);
  EXPECT_EQ(other->items[1].position.z, 7);
  EXPECT_EQ(Selection(*other), (Ints{1, 2}));
  // The clipboard keeps its content: paste again.
  EXPECT_EQ(edit_Paste(*other, 0, 0, 0), 2);
  EXPECT_EQ(other->item_count, 5);
  EXPECT_EQ(Selection(*other), (Ints{3, 4}));
  EXPECT_EQ(testing_Clipboard().item_count, 2);
}

// Pasted into the other page, items bring what they refer to: the waypoint list they follow
// (its record and its markers), their group and the area trigger of a pasted area trigger
// marker; under their own numbers when the page does not use them, else under the first free
// one (groups from 3 on), said in the renumbered list. A page that has the same record in use
// already gets nothing brought twice; a paste into the page copied from brings nothing.
TEST_F(ItemEdit, PasteElsewhereBringsTheListsGroupsAndAreaTriggersItsItemsReferTo) {
  const int follower = Put(0, 0);
  const int m1 = Put(100, 0, ITEM_TYPE_WAYPOINT_MARKER), m2 = Put(200, 0, ITEM_TYPE_WAYPOINT_MARKER);
  const int trig = Put(300, 0, ITEM_TYPE_AREA_TRIGGER_MARKER);
  for (int m : {follower, m1, m2}) page->items[m].waypoint_id = 3;
  page->items[m1].wpnumber = 1;
  page->items[m2].wpnumber = 2;
  page->items[follower].group_id = 5;
  page->items[trig].wpnumber = 7;
  str_Copy(page->waypoints[3].description, "patrol");
  page->waypoints[3].color = 9;
  str_Copy(page->groups[5].description, "squad");
  page->groups[5].commander = page->items[follower].id;
  str_Copy(page->area_triggers[7].description, "gate");
  sel_Add(*page, trig);
  sel_Add(*page, follower);
  edit_Copy(*page);

  // The other page uses list 3 and area trigger 7 already; group 5 is free.
  const int used = edit_InsertItem(*other, 1001, 0, 0, 0);
  other->items[used].waypoint_id = 3;
  const int gate = edit_InsertItem(*other, ITEM_TYPE_AREA_TRIGGER_MARKER, 0, 0, 0);
  other->items[gate].wpnumber = 7;
  std::vector<PASTE_RENUMBER> renumbered;
  EXPECT_EQ(edit_Paste(*other, 1000, 0, 0, &renumbered), 2);
  ASSERT_EQ(other->item_count, 2 + 2 + 2);  // its two, the two pasted, the list's two markers
  const struct {
    int index, type_id, waypoint_id, wpnumber, group_id;
  } items[] = {
      {2, ITEM_TYPE_AREA_TRIGGER_MARKER, 0, 1, 0},  // area trigger 7 is 1 here
      {3, 1001, 1, 0, 5},                           // list 3 is 1 here, group 5 stays
      {4, ITEM_TYPE_WAYPOINT_MARKER, 1, 1, 0},
      {5, ITEM_TYPE_WAYPOINT_MARKER, 1, 2, 0},
  };
  for (const auto& c : items) {
    const MIS_ITEM& it = other->items[c.index];
    EXPECT_EQ(it.type_id, c.type_id) << c.index;
    EXPECT_EQ(it.waypoint_id, c.waypoint_id) << c.index;
    EXPECT_EQ(it.wpnumber, c.wpnumber) << c.index;
    EXPECT_EQ(it.group_id, c.group_id) << c.index;
  }
  EXPECT_EQ(other->items[4].position.x, 1100);
  EXPECT_EQ(Selection(*other), (Ints{2, 3}));  // the brought markers are not selected
  EXPECT_STREQ(other->waypoints[1].description, "patrol");
  EXPECT_EQ(other->waypoints[1].color, 9);
  EXPECT_STREQ(other->groups[5].description, "squad");
  EXPECT_EQ(other->groups[5].commander, other->items[3].id);
  EXPECT_STREQ(other->area_triggers[1].description, "gate");
  ASSERT_EQ(renumbered.size(), 2u);
  EXPECT_EQ(renumbered[0].kind, PASTE_REF_AREATRIG);
  EXPECT_EQ(renumbered[0].from, 7);
  EXPECT_EQ(renumbered[0].to, 1);
  EXPECT_EQ(renumbered[1].kind, PASTE_REF_LIST);
  EXPECT_EQ(renumbered[1].to, 1);

  // Again: group 5 is there as it was copied, kept; the list and the trigger are numbered anew.
  renumbered.clear();
  EXPECT_EQ(edit_Paste(*other, 0, 0, 0, &renumbered), 2);
  EXPECT_EQ(other->items[7].group_id, 5);
  EXPECT_EQ(other->item_count, 6 + 2 + 2);
  // Into the page copied from: the items alone, as they were.
  const int before = page->item_count;
  renumbered.clear();
  EXPECT_EQ(edit_Paste(*page, 0, 0, 0, &renumbered), 2);
  EXPECT_EQ(page->item_count, before + 2);
  EXPECT_EQ(page->items[before + 1].waypoint_id, 3);
  EXPECT_TRUE(renumbered.empty());
}

// A page cleared or opened anew after the copy holds another mission: a paste there brings
// along what the items refer to, as into another page.
TEST_F(ItemEdit, PasteIntoThePageClearedAfterTheCopyBringsWhatItsItemsReferTo) {
  for (bool opened : {false, true}) {
    mission_ClearAsNew(*page);
    const int follower = Put(0, 0);
    page->items[follower].waypoint_id = 3;
    page->items[follower].group_id = 5;
    str_Copy(page->waypoints[3].description, "patrol");
    str_Copy(page->groups[5].description, "squad");
    sel_Add(*page, follower);
    edit_Copy(*page);
    if (opened)
      mission_Open(*page, "other.mis", [](MISSION&) { return MISSION_READ_NO_TERRAIN; });
    else
      mission_ClearAsNew(*page);
    EXPECT_EQ(edit_Paste(*page, 0, 0, 0, nullptr), 1) << opened;
    EXPECT_STREQ(page->waypoints[3].description, "patrol") << opened;
    EXPECT_STREQ(page->groups[5].description, "squad") << opened;
  }
}

// Pasted copies are numbered on from the page's largest id, one after the other; a page whose
// largest id is the largest integer gives that number again.
TEST_F(ItemEdit, PasteNumbersTheCopiesOnFromTheLargestId) {
  for (int i = 0; i < 3; ++i) sel_Add(*page, Put(i, 0));
  edit_Copy(*page);
  struct CASE {
    int largest;
    Ints ids;
  } cases[] = {{9, {10, 11, 12}},
               {INT_MAX - 1, {INT_MAX, INT_MAX, INT_MAX}},
               {INT_MAX, {INT_MAX, INT_MAX, INT_MAX}}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.largest);
    mission_Clear(*other);
    edit_InsertItem(*other, 1001, 0, 0, 0);
    other->items[0].id = c.largest;
    ASSERT_EQ(edit_Paste(*other, 0, 0, 0), 3);
    EXPECT_EQ((Ints{other->items[1].id, other->items[2].id, other->items[3].id}), c.ids);
  }
}

TEST_F(ItemEdit, CopyWithEmptySelectionKeepsTheClipboard) {
  sel_Add(*page, Put(5, 5));
  edit_Copy(*page);
  sel_Clear(*page);
  edit_Copy(*page);
  edit_Cut(*page);
  EXPECT_EQ(testing_Clipboard().item_count, 1);
  EXPECT_EQ(page->item_count, 1);
}

TEST_F(ItemEdit, CutRemovesExactlyTheSelectedItems) {
  for (int i = 0; i < 9; ++i) Put(i, 0);
  for (int i : {5, 2, 7}) sel_Add(*page, i);
  edit_Cut(*page);
  ASSERT_EQ(page->item_count, 6);
  const int left[6] = {0, 1, 3, 4, 6, 8};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page->items[i].position.x, left[i]);
  EXPECT_EQ(page->selected_count, 0);
  const MISSION& clip = testing_Clipboard();
  ASSERT_EQ(clip.item_count, 3);
  EXPECT_EQ(clip.items[0].position.x, 5 - 7);  // relative to the anchor, item 7
  EXPECT_EQ(clip.items[1].position.x, 2 - 7);
}

TEST_F(ItemEdit, PasteSkipsWhatDoesNotFit) {
  for (int i = 0; i < 3; ++i) sel_Add(*page, Put(i, 0));
  edit_Copy(*page);
  // Leaves a single free slot for three copied items. The first one fits, and the selection holds
  // just that one, with no index past the end of the page.
  for (int i = 0; i < MIS_MAX_ITEMS - 1; ++i) edit_InsertItem(*other, 1001, 0, 0, 0);
  EXPECT_EQ(edit_Paste(*other, 0, 0, 0), 1);
  EXPECT_EQ(other->item_count, MIS_MAX_ITEMS);
  EXPECT_EQ(Selection(*other), (Ints{MIS_MAX_ITEMS - 1}));
}

TEST_F(ItemEdit, CopyItemsIntoItselfCopiesNothing) {
  sel_Add(*page, Put(1, 1));
  // A page cannot be source and target at once. Copies within one page are made by
  // edit_NumericCopy.
  EXPECT_EQ(edit_CopyItems(*page, *page, 0, 0, 0), 0);
  EXPECT_EQ(page->item_count, 1);
}

// ---- hide ----

TEST_F(ItemEdit, HideCommands) {
  for (int i = 0; i < 4; ++i) Put(i, 0);
  sel_Add(*page, 1);
  sel_Add(*page, 3);
  edit_HideSelected(*page);
  EXPECT_EQ(page->items[1].hidden, 1);
  EXPECT_EQ(page->items[0].hidden, 0);
  edit_UnhideAll(*page);
  EXPECT_EQ(page->items[1].hidden, 0);
  // Hiding does not deselect: items 1 and 3 are still selected from above, so 0 and 2 are now
  // hidden.
  edit_HideUnselected(*page);
  const int hidden[4] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page->items[i].hidden, hidden[i]) << i;
}

// ---- moving ----

TEST_F(ItemEdit, MoveKeepsAbsoluteHeightOrAddsDz) {
  Put(100, 0);
  Put(300, 0);
  Put(500, 0);
  page->items[0].position.z = 10;
  page->items[1].position.z = 20;
  sel_Add(*page, 0);
  sel_Add(*page, 1);
  // With the last argument true, dz (99 here) is ignored and z makes up for the ground. Item 0
  // goes from x 100 to 300, where the ground rises from 50 to 150, so its z of 10 becomes -90.
  edit_MoveSelection(*page, 200, 50, 99, Slope, true);
  EXPECT_EQ(page->items[0].position.x, 300);
  EXPECT_EQ(page->items[0].position.y, 50);
  EXPECT_EQ(page->items[0].position.z, 10 + 50 - 150);  // ground rose by 100
  EXPECT_EQ(page->items[1].position.z, 20 - 100);
  EXPECT_EQ(page->items[2].position.x, 500);
  // With false the ground plays no part and dz is simply added: -90 + 5 = -85.
  edit_MoveSelection(*page, -1, -2, 5, Slope, false);
  EXPECT_EQ(page->items[0].position.x, 299);
  EXPECT_EQ(page->items[0].position.y, 48);
  EXPECT_EQ(page->items[0].position.z, -90 + 5);
  edit_MoveSelection(*page, 10, 0, 0, nullptr, true);  // flat ground
  EXPECT_EQ(page->items[0].position.z, -85);
}

TEST_F(ItemEdit, NudgeAndNumericMove) {
  Put(0, 0);
  page->items[0].position.z = 3;
  edit_NumericMove(*page, 5, 5, 5, nullptr, false);  // empty selection: nothing
  EXPECT_EQ(page->items[0].position.x, 0);
  sel_Add(*page, 0);
  // A nudge moves x and y and leaves z at 3; the numeric move after it adds its dz of 4 and gives
  // 7.
  edit_NudgeSelection(*page, 256, -256);
  EXPECT_EQ(page->items[0].position.x, 256);
  EXPECT_EQ(page->items[0].position.y, -256);
  EXPECT_EQ(page->items[0].position.z, 3);
  edit_NumericMove(*page, 4, 4, 4, nullptr, false);
  EXPECT_EQ(page->items[0].position.z, 7);
}

TEST_F(ItemEdit, NumericCopyAppendsMovedCopiesAndSelectsThem) {
  Put(10, 10);
  Put(20, 20);
  page->items[1].position.z = 100;
  // Item 1 is selected before item 0, so its copy comes first, at index 2. The offset is added to
  // each item's own position, not to the anchor: 20 + 1000 and 10 + 1000.
  sel_Add(*page, 1);
  sel_Add(*page, 0);
  EXPECT_EQ(edit_NumericCopy(*page, 1000, 0, 7), 2);
  ASSERT_EQ(page->item_count, 4);
  EXPECT_EQ(page->items[2].position.x, 1020);
  EXPECT_EQ(page->items[2].position.z, 107);  // z changes by dz whatever the height mode
  EXPECT_EQ(page->items[3].position.x, 1010);
  EXPECT_EQ(page->items[2].id, 3);
  EXPECT_EQ(page->items[3].id, 4);
  EXPECT_EQ(Selection(*page), (Ints{2, 3}));
  sel_Clear(*page);
  EXPECT_EQ(edit_NumericCopy(*page, 1, 1, 1), 0);
  EXPECT_EQ(page->item_count, 4);
}

// Duplicate: copies beside the originals, selected, one undo step named for them; undo takes
// them all away.
TEST_F(ItemEdit, DuplicateCopiesTheSelectionInPlaceAsOneStep) {
  Put(10, 10);
  Put(20, 20);
  undo_Enable(*page);
  page->items[1].position.z = 100;
  EXPECT_EQ(edit_Duplicate(*page, 512, -512), 0);  // nothing selected: nothing, no step
  EXPECT_FALSE(undo_CanUndo(*page));
  sel_Add(*page, 1);
  sel_Add(*page, 0);
  EXPECT_EQ(edit_Duplicate(*page, 512, -512), 2);
  ASSERT_EQ(page->item_count, 4);
  const struct {
    int index, x, y, z;
  } cases[] = {{2, 532, -492, 100}, {3, 522, -502, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(page->items[c.index].position.x, c.x) << c.index;
    EXPECT_EQ(page->items[c.index].position.y, c.y) << c.index;
    EXPECT_EQ(page->items[c.index].position.z, c.z) << c.index;
  }
  EXPECT_EQ(Selection(*page), (Ints{2, 3}));
  EXPECT_STREQ(undo_UndoName(*page), "Duplicate 2 items");
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_EQ(page->item_count, 2);
  EXPECT_FALSE(undo_CanUndo(*page));
}

// Select All takes every visible item in index order; the anchor is the last.
TEST_F(ItemEdit, SelectAllAddsEveryVisibleItem) {
  Put(0, 0);
  Put(1, 1);
  Put(2, 2);
  page->items[1].hidden = 1;
  sel_Add(*page, 2);
  sel_All(*page, nullptr);
  EXPECT_EQ(Selection(*page), (Ints{2, 0}));
  EXPECT_EQ(sel_Anchor(*page), 0);
}

TEST_F(ItemEdit, WrapFoldsIntoOneRepeat) {
  // One repeat is 262144 units, and results lie from 0 to 262143. Negative values need care
  // because the remainder in C++ keeps their sign: -1 has to become 262143. INT32_MIN is a
  // multiple of the repeat and gives 0; it also has no positive counterpart, so negating it would
  // overflow.
  const struct {
    int in, out;
  } cases[] = {{-1, 262143},
               {262144, 0},
               {0, 0},
               {262143, 262143},
               {-262145, 262143},
               {INT32_MIN, 0},
               {600000, 600000 - 2 * 262144}};
  for (const auto& c : cases) Put(c.in, c.in);
  page->items[0].position.z = -5;
  edit_WrapPositions(*page);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(page->items[i].position.x, cases[i].out) << cases[i].in;
    EXPECT_EQ(page->items[i].position.y, cases[i].out) << cases[i].in;
  }
  EXPECT_EQ(page->items[0].position.z, -5);
}

// ---- blink groups ----

TEST_F(ItemEdit, BlinkGroupStatistics) {
  EXPECT_EQ(edit_BlinkGroupStats(*page), "");
  // Fields are counted, not items: {3, 3} adds two to group 3 and {12, 3} one more, which makes 3.
  // The values 0, -1 and 127 do not appear in the text, while 126 does.
  const int8_t values[][2] = {{3, 3}, {1, 0}, {126, 127}, {-1, 0}, {0, 1}, {12, 3}};
  for (const auto& v : values) {
    MIS_ITEM& m = page->items[Put(0, 0)];
    m.blink_group_a = v[0];
    m.blink_group_b = v[1];
  }
  int counts[EDIT_BLINK_GROUPS];
  edit_BlinkGroupCounts(*page, counts);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[3], 3);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(edit_BlinkGroupStats(*page),
            "Blink Group 1:  2\r\nBlink Group 3:  3\r\nBlink Group 12:  1\r\n"
            "Blink Group 126:  1\r\n");
}

// ---- group rotate ----

TEST_F(ItemEdit, RotateByNinetyAndCancel) {
  Put(0, 0);
  Put(256, 0);
  page->items[1].facing = 350;
  sel_Add(*page, 0);
  sel_Add(*page, 1);
  ROTATE_STATE state;
  ASSERT_TRUE(rotate_Begin(*page, &state));
  EXPECT_EQ(state.center_x, 128);
  EXPECT_EQ(state.center_y, 0);
  EXPECT_EQ(state.amount, 0);
  ASSERT_EQ(state.entries.size(), 2u);
  EXPECT_EQ(state.entries[0].offset_x, -128);
  EXPECT_EQ(state.entries[1].facing, 350);

  // An item west of the center moves north, so positive amounts turn clockwise. The offset -128
  // gives 127 and not 128 because the result is cut toward zero and falls just short of 128. The
  // facing wraps: 350 + 90 is 80.
  rotate_Apply(*page, &state, 90);
  EXPECT_EQ(page->items[0].position.x, 128);
  EXPECT_EQ(page->items[0].position.y, 127);
  EXPECT_EQ(page->items[1].position.x, 128);
  EXPECT_EQ(page->items[1].position.y, -127);
  EXPECT_EQ(page->items[0].facing, 90);
  EXPECT_EQ(page->items[1].facing, 80);

  // The amount is counted from the start, and positions come from the offsets saved by
  // rotate_Begin. Amount 0 therefore restores them exactly; turning the current positions back
  // would keep the unit lost by rounding.
  rotate_Apply(*page, &state, 0);  // Cancel
  EXPECT_EQ(page->items[0].position.x, 0);
  EXPECT_EQ(page->items[0].position.y, 0);
  EXPECT_EQ(page->items[1].position.x, 256);
  EXPECT_EQ(page->items[1].facing, 350);
}

TEST_F(ItemEdit, RotateAmountsKeepTheirSign) {
  // Amounts stay between -359 and 359 and keep the sign of the sum: 350 + 30 gives 20, 10 - 30
  // gives -20 and not 340, and one step down from 0 is -1.
  const struct {
    int amount, step, expected;
  } steps[] = {{0, -1, -1}, {0, 1, 1},  {350, 30, 20}, {-350, -30, -20},
               {359, 1, 0}, {-1, 1, 0}, {10, -30, -20}};
  for (const auto& s : steps) EXPECT_EQ(rotate_Step(s.amount, s.step), s.expected);
  EXPECT_EQ(rotate_Normalize(-30), -30);
  EXPECT_EQ(rotate_Normalize(725), 5);
  EXPECT_EQ(rotate_Normalize(-725), -5);
}

TEST_F(ItemEdit, RotateCounterClockwiseAndFacingSign) {
  Put(0, 0);
  Put(0, 512);
  sel_Add(*page, 0);
  sel_Add(*page, 1);
  ROTATE_STATE state;
  ASSERT_TRUE(rotate_Begin(*page, &state));
  rotate_Apply(*page, &state, rotate_Normalize(-30));
  // A negative amount turns counter-clockwise: the northern item moves west.
  EXPECT_LT(page->items[1].position.x, 0);
  // The factor 0.017453 is slightly less than pi / 180, so the product is about -127.998 and is
  // cut to -127. With an exact sine it would be -128, so the expected value has to use the same
  // factor.
  EXPECT_EQ(page->items[1].position.x,
            static_cast<int>(std::trunc(-256 * std::sin(30 * 0.017453))));
  EXPECT_EQ(page->items[0].facing, -30);
  // The new amount replaces the earlier one: the facing becomes -1, not -31.
  rotate_Apply(*page, &state, rotate_Step(0, -1));
  EXPECT_EQ(page->items[0].facing, -1);
}

TEST_F(ItemEdit, RotateWithoutSelectionHasNoWorkingList) {
  Put(0, 0);
  ROTATE_STATE state;
  // The false result tells the caller that there is nothing to rotate; the list must be empty as
  // well.
  EXPECT_FALSE(rotate_Begin(*page, &state));
  EXPECT_TRUE(state.entries.empty());
}

TEST_F(ItemEdit, CentroidDividesTowardZero) {
  Put(-3, 5);
  Put(0, 0);
  sel_Add(*page, 0);
  sel_Add(*page, 1);
  ROTATE_STATE state;
  ASSERT_TRUE(rotate_Begin(*page, &state));
  // The sums are -3 and 5 over two items: -1.5 becomes -1 and 2.5 becomes 2. Rounding down, as a
  // shift would, gives -2 for x.
  EXPECT_EQ(state.center_x, -1);
  EXPECT_EQ(state.center_y, 2);
}

}  // namespace
