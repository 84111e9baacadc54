// mf_data.h -- the data the mission file tests and the metafile fuzz target share: a small
// catalogue and a UI text table with the texts the readers and writers show. Plain data, no
// test framework, so the fuzz target includes it too.
#pragma once

#include <vector>

#include "foundation/texttable.h"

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

}  // namespace mf
