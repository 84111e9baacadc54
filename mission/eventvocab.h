// eventvocab.h -- what the eight integers of an event's triggers and actions mean: the names of
// trigger classes, group conditions, action types and AI sub-types, the variable slots and pick
// lists an editor offers for them, and the phrases that show a trigger or an action as a line.
// Every visible word comes from the UI text table (section "Triggers" unless said otherwise);
// nothing here changes a mission.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "mission/mission.h"

// ==== the values of a trigger and an action ====

enum EVENT_VALUE : int {
  EVENT_VALUE_LOGIC = 0,      // trigger: logic flags; action: unused
  EVENT_VALUE_CLASS = 1,      // trigger class / action type
  EVENT_VALUE_CONDITION = 2,  // trigger: group condition; action: AI sub-type
  EVENT_VALUE_VAR1 = 3,       // variables 1 ... 4 are values 3 ... 6
  EVENT_VALUE_VAR2 = 4,
  EVENT_VALUE_VAR3 = 5,
  EVENT_VALUE_VAR4 = 6,
  EVENT_VALUE_UNUSED = 7,
};
constexpr int EVENT_VAR_COUNT = 4;

// Logic flags (trigger value 0).
enum EVENT_TRIGGER_LOGIC : int {
  TRIGGER_NOT = 1,  // the condition is tested for being false
  TRIGGER_OR = 2,   // joined to the next trigger with OR (wins over XOR)
  TRIGGER_XOR = 4,  // joined with XOR; neither bit: AND
};

enum EVENT_TRIGGER_CLASS : int {
  TRIGGER_CLASS_NULL = 0,
  TRIGGER_CLASS_GROUP = 1,
  TRIGGER_CLASS_EVENT = 2,
  TRIGGER_CLASS_CAMPAIGN_VARIABLE = 3,
  TRIGGER_CLASS_SECOND_TIME = 4,
  TRIGGER_CLASS_SQUADMATES = 5,
};
constexpr int EVENT_TRIGGER_CLASS_COUNT = 6;          // classes 0 ... 5
constexpr int EVENT_CONDITION_COUNT = 15;             // group conditions 0 ... 14
constexpr int EVENT_CONDITION_FINISHES_WAYPOINT = 8;  // named and shown, never offered

enum EVENT_ACTION_TYPE : int {
  ACTION_TYPE_NULL = 0,
  ACTION_TYPE_CHANGE_GROUP_AI = 3,
  ACTION_TYPE_AREA_AI_RED = 12,
  ACTION_TYPE_AREA_AI_BLUE = 13,
  ACTION_TYPE_CHANGE_TEAM = 16,
};
constexpr int EVENT_ACTION_TYPE_COUNT = 19;  // action types 0 ... 18
constexpr int EVENT_SUBTYPE_COUNT = 26;      // AI sub-types 0 ... 25

// True for the action types 3, 12 and 13, whose value 2 is an AI sub-type.
bool event_TypeHasSubtype(int type);

// ==== offered choices ====

struct EVENT_CHOICE {
  int code;                     // trigger class or action type
  std::span<const int> offers;  // conditions or sub-types offered for it, in order
};
// The classes 0 ... 5 with the conditions each offers (class 1: 0, 1, 2, 3, 14, 4, 5, 6, 7, 9,
// 10, 11, 12, 13; the others 0 only).
std::span<const EVENT_CHOICE> event_TriggerClassTable();
// The types 0 ... 18 with the sub-types each offers (3, 12, 13: 0 ... 5, 22, 6 ... 18, 20, 21,
// 19, 23, 24, 25; the others 0 only).
std::span<const EVENT_CHOICE> event_ActionTypeTable();

// ==== names ====
// Each returns the text of its key, valid while the UI table is kept; codes outside the tables
// are named by "NULL" (classes, conditions, sub-types) or "RESERVED" (action types).

const char* event_TriggerClassName(int trigger_class);
const char* event_ConditionName(int trigger_class, int condition);
const char* event_ActionTypeName(int type);
const char* event_SubtypeName(int type, int subtype);

// ==== variable slots and pick lists ====

enum EVENT_PICK_LIST : int {
  EVENT_PICK_NONE = 0,
  EVENT_PICK_GROUPS,
  EVENT_PICK_AREA_TRIGGERS,
  EVENT_PICK_WAYPOINT_LISTS,
  EVENT_PICK_WAYPOINT_NUMBERS,
  EVENT_PICK_EVENTS,
  EVENT_PICK_CAMPAIGN_VARIABLES,
  EVENT_PICK_0_1,
  EVENT_PICK_DEGREES,
  EVENT_PICK_0_999,
  EVENT_PICK_0_128,
  EVENT_PICK_0_100,
  EVENT_PICK_0_31,
  EVENT_PICK_WON_SUBGOALS,
  EVENT_PICK_LOST_SUBGOALS,
  EVENT_PICK_TEAMS,
  EVENT_PICK_WEAPONS,
};

struct EVENT_VAR_SLOT {
  const char* label_key;  // key in "Triggers"; "NULL" for a slot without a pick list
  const char* label;      // its text
  EVENT_PICK_LIST list;   // EVENT_PICK_NONE when the variable is not used
};

struct EVENT_VAR_SLOTS {
  EVENT_VAR_SLOT slots[EVENT_VAR_COUNT];  // variables 1 ... 4
  bool subtype_enabled;                   // the condition / sub-type selector is enabled
};

// The variables of a trigger class and condition (conditions only for class 1).
EVENT_VAR_SLOTS event_TriggerSlots(int trigger_class, int condition);
// The variables of an action type; for the types 3, 12 and 13 variable 2 comes from the
// sub-type.
EVENT_VAR_SLOTS event_ActionSlots(int type, int subtype);

constexpr int EVENT_PICK_TEXT_MAX = 127;     // characters of a pick-list entry
constexpr int EVENT_CAMPAIGN_TEXT_MAX = 79;  // characters of a campaign variable entry
constexpr int EVENT_PHRASE_MAX = 299;        // characters of a phrase or sub-phrase

struct EVENT_PICK_ENTRY {
  std::string text;
  int value;
};

// The entries of a pick list built from page, in order.
std::vector<EVENT_PICK_ENTRY> event_PickEntries(EVENT_PICK_LIST list, const MISSION& page);

// ==== phrases ====

// One trigger as a line; unless is_last, the logic word ("OR", "XOR" or "AND" of section
// "Trigger Logic") follows directly. At most 299 characters. With names, a variable that names
// a group, area trigger or waypoint list with a description, or an event, shows that name
// beside its number ("group 1 (Assault team) is within area 2 (Farm)", the name cut to 40
// characters); without, the numbers stand alone (the listings).
std::string event_TriggerPhrase(const MIS_TRIGGER& trigger, bool is_last,
                                const MISSION* names = nullptr);
// The words for an action's AI sub-type and its setting (variable 2). At most 299 characters.
std::string event_SubtypePhrase(const MIS_ACTION& action);
// One action as a line. At most 299 characters; names as for event_TriggerPhrase.
std::string event_ActionPhrase(const MIS_ACTION& action, const MISSION* names = nullptr);
