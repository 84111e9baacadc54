// check.h -- the mission check: one pass over a page that reports every finding with a
// severity, a kind, the place it is about (item, event, waypoint list, area trigger, group or
// the mission as a whole) and a sentence. Reads the page, the catalogue, the terrain planes and
// the text tables; changes nothing. docs/check.md says each kind's rule.
#pragma once

#include <string>
#include <vector>

#include "mission/mission.h"

// ==== findings ====

enum CHECK_SEVERITY : int {
  CHECK_ERROR = 0,    // the game would misbehave, or the file cannot hold the value
  CHECK_WARNING = 1,  // probably unintended
};

// The kinds, each with a short fixed name (check_KindName).
enum CHECK_KIND : int {
  CHECK_UNKNOWN_TYPE = 0,   // "unknown-type"
  CHECK_DUPLICATE_ID,       // "duplicate-id"
  CHECK_BAD_ID,             // "bad-id"
  CHECK_MISSING_WAYPOINT,   // "missing-waypoint"
  CHECK_MISSING_GROUP,      // "missing-group"
  CHECK_MISSING_AREATRIG,   // "missing-areatrig"
  CHECK_MISSING_EVENT,      // "missing-event"
  CHECK_MISSING_WAVLIST,    // "missing-wavlist"
  CHECK_BAD_COMMANDER,      // "bad-commander"
  CHECK_LONE_WAYPOINT,      // "lone-waypoint"
  CHECK_SAME_WAYPOINT,      // "same-waypoint-number"
  CHECK_MISSING_CORNER,     // "missing-corner"
  CHECK_OUTSIDE_TERRAIN,    // "outside-terrain"
  CHECK_UNDER_WATER,        // "under-water"
  CHECK_BAD_VALUE,          // "bad-value"
  CHECK_PLAYER_RANGE,       // "player-range"
  CHECK_AT_CAPACITY,        // "at-capacity"
  CHECK_LONG_TEXT,          // "long-text"
  CHECK_UNKNOWN_WEAPON,     // "unknown-weapon"
  CHECK_MISSING_TERRAIN,    // "missing-terrain"
  CHECK_EMPTY_EVENT,        // "empty-event"
  CHECK_NO_TERRAIN,         // "no-terrain": the mission names no terrain file
  CHECK_KIND_COUNT
};

// What a finding is about; number says which one.
enum CHECK_PLACE : int {
  CHECK_AT_GENERAL = 0,  // the mission as a whole (number unused)
  CHECK_AT_ITEM,         // number = item index
  CHECK_AT_EVENT,        // number = event index
  CHECK_AT_WAYPOINT,     // number = waypoint list number
  CHECK_AT_AREATRIG,     // number = area trigger number
  CHECK_AT_GROUP,        // number = group number
};

constexpr int CHECK_ARGS = 4;  // numbers a sentence names

struct CHECK_FINDING {
  int severity;         // CHECK_SEVERITY
  int kind;             // CHECK_KIND
  int sentence;         // which sentence of the kind (internal index, check_Sentence)
  int place;            // CHECK_PLACE
  int number;           // which item, event, list, area trigger or group
  int item;             // the item index a double-click selects; -1 for none
  int args[CHECK_ARGS];  // the numbers the sentence names
};

// At most this many findings are kept per check; the rest are counted in dropped.
constexpr int CHECK_MAX_FINDINGS = 50000;

struct CHECK_REPORT {
  std::vector<CHECK_FINDING> findings;  // in the order of the pass: general, items, lists ...
  int dropped = 0;                      // findings beyond CHECK_MAX_FINDINGS
  int errors = 0;                       // severity counts, dropped findings included
  int warnings = 0;
};

// ==== the check ====

// Checks page (its derived tables need not be current: the check counts markers itself).
// The tests that need the terrain (under water) are left out when the page has no elevation
// plane.
void check_Mission(const MISSION& page, CHECK_REPORT& report);

// ==== showing findings ====

// "error" or "warning".
const char* check_SeverityName(int severity);
// The kind's fixed name ("unknown-type" ...); "?" outside the kinds.
const char* check_KindName(int kind);
// Where a finding is: "item 12 (id 40)", "event 3 \"Alarm\"", "waypoint 5", "areatrig 7",
// "group 2" or "general".
std::string check_Where(const MISSION& page, const CHECK_FINDING& finding);
// The finding's sentence, from section "Mission Check" of the UI table (built-in English where
// the table lacks the key).
std::string check_Sentence(const CHECK_FINDING& finding);
// One finding as SEVERITY<TAB>KIND<TAB>WHERE<TAB>TEXT (no line end).
std::string check_Line(const MISSION& page, const CHECK_FINDING& finding);
