// Item search: each filter alone and combined, the text in type names and people's names
// without regard to case (the per-type and per-name memory gives the same answer as asking each
// item), and the capacity of the output.
#include "mission/find.h"
#include "mission/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "tests/support/test_support.h"

namespace {

// Builds a page of five items and checks which of them each search returns. SetUp loads this small
// catalogue, installs a table of two people's names and fills the page; the catalogue's ids are
// 100000 above the type ids the items carry, so 103001 is type 3001. A test then starts from
// find_AnyQuery, narrows the query and compares the indices found. Run puts each query through
// both find_Items and find_Matches, so the list and the single-item answer cannot drift apart.
constexpr const char* kCatalogue =
    "begin NOTHING\r\nend\r\n"
    "begin MARKER_AREA\r\n id 106013\r\n type marker\r\nend\r\n"
    "begin SNIPER\r\n id 103001\r\n type person\r\nend\r\n"
    "begin TANK\r\n id 101001\r\n type vehicle\r\nend\r\n"
    "begin PALM\r\n id 102001\r\n type decoration\r\nend\r\n";

class Find : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteText(dir / "items.def", kCatalogue);
    ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
    // An item's name_index picks from this section: 0 is Adams and 1 is Kowalski. Index 0 is a
    // real name, so it cannot stand for "no name".
    TEXT_SOURCE_SECTION names{"PeopleNames",
                              {{"STRNAME000", "Adams", 0}, {"STRNAME001", "Kowalski", 0}}};
    text_SetTable(TEXT_WPN, table_FromBytes(table_Build({&names, 1})));
    page = testing_NewRecord();
    struct {
      int type, name, team, group, layer, list, wpnumber, hidden;
    } items[] = {
        {3001, 1, 2, 7, 3, 0, 0, 0},  // 0: sniper Kowalski, red, group 7, layer 3 (shown 4)
        {3001, 0, 1, 7, 0, 4, 0, 0},  // 1: sniper Adams, blue, group 7, walks list 4
        {1001, 1, 2, 0, 3, 0, 0, 1},  // 2: tank "Kowalski", red, layer 3, hidden
        {2001, 1, 0, 0, 3, 0, 0, 0},  // 3: palm (no name), layer 3
        {6013, 0, 0, 0, 0, 0, 9, 0},  // 4: area trigger 9 marker
    };
    for (const auto& d : items) {
      MIS_ITEM& it = page->items[page->item_count];
      it.type_id = d.type;
      it.id = 4700 + page->item_count;
      it.name_index = d.name;
      it.team = d.team;
      it.group_id = d.group;
      it.layer = d.layer;
      it.waypoint_id = d.list;
      it.wpnumber = d.wpnumber;
      it.hidden = d.hidden;
      // The type must be resolved after type_id is set. The count is raised before the call runs,
      // so the item being resolved already lies inside the page.
      mission_ResolveItemType(*page, page->item_count++);
    }
  }
  // The catalogue and the text table are shared beyond this fixture, so they are taken away before
  // another test runs.
  void TearDown() override {
    items_Free();
    text_SetTable(TEXT_WPN, nullptr);
  }

  std::vector<int> Run(const FIND_QUERY& q) {
    // Room for a full page, so the capacity never shortens the list here; the resize then leaves
    // just the indices found.
    std::vector<int> out(MIS_MAX_ITEMS);
    out.resize(static_cast<size_t>(find_Items(*page, q, out)));
    for (int i = 0; i < page->item_count; ++i) {
      bool listed = std::find(out.begin(), out.end(), i) != out.end();
      EXPECT_EQ(find_Matches(*page, q, i), listed) << "item " << i;
    }
    return out;
  }

  test::TempDir dir;
  std::unique_ptr<MISSION> page;
};

using Ints = std::vector<int>;

TEST_F(Find, FiltersAloneAndCombined) {
  struct CASE {
    const char* text;
    void (*set)(FIND_QUERY&);
    Ints expected;
  };
  // The text has to occur whole in the type name or in the person's name, so "sniper kow" finds
  // nothing although item 0 has both parts. "a" on layer 4 finds item 0 by Kowalski, item 2 by
  // TANK or its name, and item 3 by PALM alone.
  const CASE cases[] = {
      {"", [](FIND_QUERY&) {}, {0, 1, 2, 3, 4}},
      {"kowal", [](FIND_QUERY&) {}, {0, 2}},
      {"SNIPER", [](FIND_QUERY&) {}, {0, 1}},
      {"sniper kow", [](FIND_QUERY&) {}, {}},
      // the layer as the windows number it, from 1: stored layer 3 is layer 4
      {"a", [](FIND_QUERY& q) { q.layer = 4; }, {0, 2, 3}},
      {"", [](FIND_QUERY& q) { q.layer = 1; }, {1, 4}},
      {"", [](FIND_QUERY& q) { q.layer = 3; }, {}},
      {"", [](FIND_QUERY& q) { q.layer = 0; }, {}},
      {"", [](FIND_QUERY& q) { q.id = 4701; }, {1}},
      {"", [](FIND_QUERY& q) { q.type_id = 3001; }, {0, 1}},
      {"", [](FIND_QUERY& q) { q.kind = ITEM_KIND_VEHICLE; }, {2}},
      {"", [](FIND_QUERY& q) { q.team = 2; q.layer = 4; }, {0, 2}},
      {"", [](FIND_QUERY& q) { q.group_id = 7; }, {0, 1}},
      {"", [](FIND_QUERY& q) { q.waypoint_id = 4; }, {1}},
      {"", [](FIND_QUERY& q) { q.areatrig = 9; }, {4}},
      {"", [](FIND_QUERY& q) { q.hidden_only = 1; }, {2}},
      {"kowalski", [](FIND_QUERY& q) { q.kind = ITEM_KIND_PERSON; q.team = 2; }, {0}},
  };
  for (const CASE& c : cases) {
    FIND_QUERY q = find_AnyQuery();
    find_SetText(q, c.text);
    c.set(q);
    EXPECT_EQ(Run(q), c.expected) << c.text;
  }
}

TEST_F(Find, NamesBelongToPeopleAndVehicles) {
  char name[FIND_NAME_SIZE];
  find_ItemName(page->items[0], name, sizeof name);
  EXPECT_STREQ(name, "Kowalski");
  find_ItemName(page->items[3], name, sizeof name);  // a palm has no name
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(find_TypeName(page->items[4]), "MARKER_AREA");
  // No catalogue record has type 9999. After resolving again the type name is empty, not that of
  // the first record, NOTHING.
  page->items[4].type_id = 9999;
  mission_ResolveItemType(*page, 4);
  EXPECT_STREQ(find_TypeName(page->items[4]), "");
}

TEST_F(Find, EmptyQueryAndFullOutput) {
  FIND_QUERY q = find_AnyQuery();
  EXPECT_TRUE(find_IsEmpty(q));
  q.hidden_only = 1;
  EXPECT_FALSE(find_IsEmpty(q));
  // All five items match, but only two fit: the result is the number written, not the number
  // matching, and the lowest indices come first.
  int out[2];
  EXPECT_EQ(find_Items(*page, find_AnyQuery(), out), 2);
  EXPECT_EQ(out[1], 1);
}

}  // namespace
