// mf_fixture.h -- shared set-up of the mission file tests: a small catalogue, a UI text table
// with the texts the readers and writers show, a page and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/sun.h"
#include "mission/door.h"
#include "mission/mission.h"
#include "missionfiles/export.h"
#include "missionfiles/metawrite.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace mf {

// Catalogue: index 0 is a non-placeable entry, as in the game's items.def.
constexpr const char* kItemsDef =
    "begin NOTHING\r\n  id 100000\r\nend\r\n"
    "begin WAYPOINT\r\n  id 106005\r\n  type marker\r\nend\r\n"
    "begin CIRCLE\r\n  id 106006\r\n  type marker\r\nend\r\n"
    "begin AREA_TRIGGER\r\n  id 106013\r\n  type marker\r\nend\r\n"
    "begin SOLDIER\r\n  id 103001\r\n  type person\r\n  attrib: good\r\nend\r\n"
    "begin JEEP\r\n  id 101001\r\n  type vehicle\r\nend\r\n"
    "begin TREE\r\n  id 102001\r\n  type decoration\r\nend\r\n"
    "begin HUT\r\n  id 105001\r\n  type building\r\nend\r\n"
    "begin CRATE\r\n  id 106100\r\n  type object\r\nend\r\n";

constexpr int kSoldier = 3001, kJeep = 1001, kTree = 2001, kHut = 5001, kCrate = 6100;

inline std::vector<TEXT_SOURCE_SECTION> TextSections() {
  return {
      {"Dialog Message",
       {{"BAD_LINE_NUMBER", "Bad line %i: %s", 1},
        {"ASCII_PARSE", "Parse error", 2},
        {"WARNING", "Warning", 3},
        {"TOO_MANY_DECOR", "Too many decorations: %i of %i", 4},
        {"TOO_MANY_MARKERS", "Too many markers: %i of %i", 5},
        {"TOO_MANY_ORGANICS", "Too many people: %i of %i", 6},
        {"TOO_MANY_ITEMS", "Too many items: %i of %i", 7}}},
      {"Players", {{"BLUEPLAYERS", "Blue Players", 10}, {"REDPLAYERS", "Red Players", 11}}},
      {"File I/O",
       {{"GROUP_LIST_HEADER", "Groups of %s, %i/%i/%i %i:%02i\n", 20},
        {"AREATRIGGER_LIST_HEADER", "Area triggers of %s, %i/%i/%i %i:%02i\n", 21},
        {"WAYPOINT_LIST_HEADER", "Waypoint lists of %s, %i/%i/%i %i:%02i\n", 22}}},
      {"Write Event",
       {{"EVENT_HEADER", "Event %i of %s, %i/%i/%i %i:%02i\n", 30},
        {"EVENT_LIST_HEADER", "Events of %s, %i/%i/%i %i:%02i\n", 31},
        {"EVENT_NUMBER", "Event %i: %s\n", 32},
        {"RESET_AFTER", "  reset after %i\n", 33},
        {"DELAY_EVENT", "  delay %i\n", 34},
        {"PRE_MISSION_EVENT", "  pre-mission\n", 35},
        {"POST_MISSION_EVENT", "  post-mission\n", 36},
        {"TRIGGERS", "  triggers:\n", 37},
        {"ACTIONS", "  actions:\n", 38}}},
      {"Triggers",
       {{"NULL", "none", 40},
        {"GROUP_SEES_GROUP", "group %i sees group %i", 41},
        {"GROUP_DESTROYED", "group %i destroyed", 42},
        {"KILL_GROUP", "kill", 43},
        {"ELIMINATE_GROUP", "eliminate group %i", 44},
        {"BLUE_WIN", "blue wins", 45}}},
      {"Trigger Logic", {{"AND", " and", 50}, {"OR", " or", 51}, {"XOR", " xor", 52}}},
  };
}

// A fixed local time for headers: 9:05 on 3 February 2024.
inline std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 1;
  t.tm_mday = 3;
  t.tm_hour = 9;
  t.tm_min = 5;
  return t;
}

// The writer on a page whose fields the test set directly: first the derived tables, which the
// mission layer keeps current for every change it makes.
inline std::string Format(MISSION& page, const std::tm& time) {
  mission_RebuildDerived(page);
  return metawrite_Format(page, time);
}
// The export as the shell runs it: the sort (whose step rebuilds the derived tables), the bytes.
inline std::vector<uint8_t> Export(MISSION& page, REPORT* report = nullptr) {
  export_SortItems(page);
  return export_Build(page, report);
}

class MissionFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_Reset();
    text_SetUiTable(table_FromBytes(table_Build(TextSections())));
    test::WriteText(dir / "items.def", kItemsDef);
    ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
    ASSERT_EQ(items_Count(), 9);
    page = mission_NewRecord();
    ASSERT_TRUE(page);
  }
  void TearDown() override {
    items_Free();
    sun_Clear();
    text_SetUiTable(nullptr);
    headless_Reset();
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  test::TempDir dir;
  std::unique_ptr<MISSION> page;
};

}  // namespace mf
