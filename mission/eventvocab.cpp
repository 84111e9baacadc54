// eventvocab.cpp -- the event vocabulary as constexpr tables, and the builders of pick lists
// and phrases. Texts of the table used as formats go through fmt_Format into fixed buffers, so a
// text whose conversions do not match its values still gives a defined, truncated line.
#include "mission/eventvocab.h"

#include <algorithm>
#include <cstring>

#include "foundation/format.h"
#include "foundation/texttable.h"

namespace {

// Section that Text looks its keys up in. The phrases also draw on "Trigger Logic", "Colors" and
// "Weapons", and the pick lists on "Teams" and the goal sections; those are named where they are
// used.
constexpr const char* kSection = "Triggers";
// Key of the text shown wherever there is no choice: an unused slot, entry 0 of most record lists,
// and a class, condition or sub-type name that is out of range.
constexpr const char* kNull = "NULL";

// ---- names ----

constexpr const char* kClassKeys[EVENT_TRIGGER_CLASS_COUNT] = {
    "NULL", "GROUP", "EVENT", "CAMPAIGN_VARIABLE", "SECOND_TIME", "SQUADMATES"};

// Indexed by the stored condition number, as are kConditionSlots and kConditionPhrases, so a new
// condition needs its row at the same position in all three. Number 14 is the yellow alert
// although it is offered right after 3.
constexpr const char* kConditionKeys[EVENT_CONDITION_COUNT] = {
    "NULL",         "SEEN_ENEMY",   "HAS_TARGETED",     "CONDITION_RED",     "ALL_DESTROYED",
    "ANY_ALIVE",    "LOST_X_UNITS", "REACHED_WAYPOINT", "FINISHES_WAYPOINT", "ALL_INTACT",
    "AREA_TRIGGER", "HOLDS_ITEM",   "HAS_X_UNITS",      "GROUP_SHOT_GROUP",  "CONDITION_YELLOW"};

// Indexed by the stored action type, in step with kActionTable, kActionSlots and kActionPhrases.
constexpr const char* kActionKeys[EVENT_ACTION_TYPE_COUNT] = {"NULL",
                                                              "REDIRECT_GROUP_TO",
                                                              "KILL_GROUP",
                                                              "CHANGE_GROUP_AI",
                                                              "VAPORIZE_GROUP",
                                                              "SET_CAMPAIGN_VARIABLE",
                                                              "OUTPUT_TEXT",
                                                              "PLAY_WAVLIST",
                                                              "BLUE_WIN",
                                                              "RED_WIN",
                                                              "GREEN_WIN",
                                                              "GROUP_VELOCITY",
                                                              "AREA_AI_RED",
                                                              "AREA_AI_BLUE",
                                                              "SUB_GOAL_WON",
                                                              "SUB_GOAL_LOST",
                                                              "CHANGE_TEAM_ACTION",
                                                              "CHANGE_GROUP_ACTION",
                                                              "GROUP_TELEPORT_ACTION"};

// Indexed by the stored sub-type; kSubtypeSlot and kSubtypePhrases follow the same numbering.
constexpr const char* kSubtypeKeys[EVENT_SUBTYPE_COUNT] = {
    "NULL",           "NEW_WEAPON",    "GUARDER",  "STANDER",    "PRONER",       "RED_ALERT",
    "GREEN_ALERT",    "FIELD_OF_VIEW", "ACCURACY", "PERCEPTION", "MOVE_TIMER",   "CROUCH_TIMER",
    "ATTENTION_SPAN", "OBLIQUENESS",   "SILENT",   "BLIND",      "BERSERK",      "CLIMBER",
    "NO_WATER",       "DEAF",          "ROLLBOY",  "COWARD",     "YELLOW_ALERT", "DEAFGUNS",
    "DEAFYELLS",      "DEAFSTEPS"};

// ---- offered choices ----

constexpr int kOnlyZero[] = {0};
// The order of offering, not an index: 14 (yellow alert) stands beside 3 (red alert). Condition 8
// is not offered, but its name, slots and phrase exist, so a stored trigger that uses it still
// reads properly.
constexpr int kGroupConditions[] = {0, 1, 2, 3, 14, 4, 5, 6, 7, 9, 10, 11, 12, 13};
// All 26 sub-types, regrouped for the reader: 22 (yellow alert) sits between 5 (red) and 6
// (green), and 19 (deaf) moves down to stand before 23 ... 25, its narrower forms.
constexpr int kAiSubtypes[] = {0,  1,  2,  3,  4,  5,  22, 6,  7,  8,  9,  10, 11,
                               12, 13, 14, 15, 16, 17, 18, 20, 21, 19, 23, 24, 25};

// Each row pairs a class number with the conditions offered for it. A class without conditions
// still gets a list, holding just 0, so a pick always has a valid second number.
constexpr EVENT_CHOICE kClassTable[EVENT_TRIGGER_CLASS_COUNT] = {
    {0, kOnlyZero}, {1, kGroupConditions}, {2, kOnlyZero},
    {3, kOnlyZero}, {4, kOnlyZero},        {5, kOnlyZero}};

// The rows that offer kAiSubtypes must be the types event_TypeHasSubtype accepts; otherwise a
// sub-type could be picked that event_SubtypeName and event_ActionSlots ignore.
constexpr EVENT_CHOICE kActionTable[EVENT_ACTION_TYPE_COUNT] = {
    {0, kOnlyZero},  {1, kOnlyZero},  {2, kOnlyZero},    {3, kAiSubtypes},  {4, kOnlyZero},
    {5, kOnlyZero},  {6, kOnlyZero},  {7, kOnlyZero},    {8, kOnlyZero},    {9, kOnlyZero},
    {10, kOnlyZero}, {11, kOnlyZero}, {12, kAiSubtypes}, {13, kAiSubtypes}, {14, kOnlyZero},
    {15, kOnlyZero}, {16, kOnlyZero}, {17, kOnlyZero},   {18, kOnlyZero}};

// ---- variable slots ----

struct SLOT_DEF {
  const char* label_key;  // none: the slot is unused
  // Read only when label_key is set. It also decides the wording of phrases: RecordName uses it to
  // find the record whose name goes beside the number.
  EVENT_PICK_LIST list;
};
using SLOT_ROW = SLOT_DEF[EVENT_VAR_COUNT];

// The missing label key is what marks a slot unused; MakeSlot turns it into the "NULL" label with
// no pick list.
constexpr SLOT_DEF kNone = {nullptr, EVENT_PICK_NONE};
// The three group slots differ in their label only; all of them pick from the same list of groups.
constexpr SLOT_DEF kGroup1 = {"GROUP1", EVENT_PICK_GROUPS};
constexpr SLOT_DEF kGroup2 = {"GROUP2", EVENT_PICK_GROUPS};
constexpr SLOT_DEF kGroup = {"GROUP", EVENT_PICK_GROUPS};
constexpr SLOT_DEF kNumUnits = {"NUM_UNITS", EVENT_PICK_0_128};
constexpr SLOT_DEF kWaypointList = {"WAYPOINT_LIST", EVENT_PICK_WAYPOINT_LISTS};

// Used for every class but the group class, whose row is a placeholder: event_TriggerSlots goes to
// kConditionSlots for it.
constexpr SLOT_ROW kClassSlots[EVENT_TRIGGER_CLASS_COUNT] = {
    {kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone},  // by condition
    {{"EVENT_NUMBER_STRING", EVENT_PICK_EVENTS}, kNone, kNone, kNone},
    {{"VARIABLE_NUMBER_STRING", EVENT_PICK_CAMPAIGN_VARIABLES}, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone},
};

// One row per condition, one column per variable. Changing a pick list here changes the phrase
// too: condition 10 shows an area's description beside its number because its second slot picks
// from the area triggers.
constexpr SLOT_ROW kConditionSlots[EVENT_CONDITION_COUNT] = {
    {kNone, kNone, kNone, kNone},
    {kGroup1, kGroup2, kNone, kNone},
    {kGroup1, kGroup2, kNone, kNone},
    {kGroup1, kNone, kNone, kNone},
    {kGroup1, kNone, kNone, kNone},
    {kGroup1, kNone, kNone, kNone},
    {kGroup1, kNumUnits, kNone, kNone},
    {kGroup1, kWaypointList, {"WAYPOINT_NUMBER", EVENT_PICK_WAYPOINT_NUMBERS}, kNone},
    {kGroup1, kWaypointList, kNone, kNone},
    {kGroup1, kNone, kNone, kNone},
    {kGroup, {"AREA", EVENT_PICK_AREA_TRIGGERS}, kNone, kNone},
    {kGroup, {"ITEM_GROUP", EVENT_PICK_GROUPS}, kNone, kNone},
    {kGroup1, kNumUnits, kNone, kNone},
    {kGroup1, kGroup2, kNone, kNone},
    {kGroup1, kNone, kNone, kNone},
};

// One row per action type. In the rows marked by the sub-type the second slot is only a filler,
// which event_ActionSlots always replaces.
constexpr SLOT_ROW kActionSlots[EVENT_ACTION_TYPE_COUNT] = {
    {kNone, kNone, kNone, kNone},
    {kGroup, kWaypointList, kNone, kNone},
    {kGroup, kNone, kNone, kNone},
    {kGroup, kNone, kNone, kNone},  // variable 2 by the sub-type
    {kGroup, kNone, kNone, kNone},
    {{"VARIABLE_NUMBER_STRING", EVENT_PICK_CAMPAIGN_VARIABLES},
     {"VARIABLE_STATUS", EVENT_PICK_0_1},
     kNone,
     kNone},
    {{"TEXT_ID", EVENT_PICK_0_999}, kNone, kNone, kNone},
    {{"WAV_LIST_NUMBER", EVENT_PICK_0_999}, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone},
    {kGroup, {"VELOCITY_KPH", EVENT_PICK_0_100}, kNone, kNone},
    {{"AREA_ID", EVENT_PICK_AREA_TRIGGERS}, kNone, kNone, kNone},  // variable 2 by the sub-type
    {{"AREA_ID", EVENT_PICK_AREA_TRIGGERS}, kNone, kNone, kNone},  // variable 2 by the sub-type
    {{"SUB_GOAL_NUMBER", EVENT_PICK_WON_SUBGOALS}, kNone, kNone, kNone},
    {{"SUB_GOAL_NUMBER", EVENT_PICK_LOST_SUBGOALS}, kNone, kNone, kNone},
    {kGroup, {"TEAM", EVENT_PICK_TEAMS}, kNone, kNone},
    {kGroup, kGroup, kNone, kNone},
    {kGroup, {"TELEPORT_TARGET_NUM", EVENT_PICK_0_31}, kNone, kNone},
};

// Slot of an on/off setting. Its sub-type needs an off key in kSubtypePhrases, so that a stored 0
// reads differently from 1.
constexpr SLOT_DEF BitSlot(const char* key) { return {key, EVENT_PICK_0_1}; }
// Shared by sub-types 10, 11 and 12, which differ in their phrases but take the same range of
// seconds.
constexpr SLOT_DEF kTimer = {"TIMER_SEC", EVENT_PICK_0_999};

// Variable 2 of an action of type 3, 12 or 13, by sub-type.
constexpr SLOT_DEF kSubtypeSlot[EVENT_SUBTYPE_COUNT] = {
    kNone,
    {"WEAPON_NUMBER", EVENT_PICK_WEAPONS},
    BitSlot("GUARD_BIT"),
    BitSlot("STAND_BIT"),
    BitSlot("PRONE_BIT"),
    kNone,
    kNone,
    {"FOV_DEGREES", EVENT_PICK_DEGREES},
    {"ACCURACY_100", EVENT_PICK_0_100},
    {"PERCEPTION_100", EVENT_PICK_0_100},
    kTimer,
    kTimer,
    kTimer,
    {"OBLIQUENESS_DEGREES", EVENT_PICK_DEGREES},
    BitSlot("SILENT_BIT"),
    BitSlot("BLIND_BIT"),
    BitSlot("BERSERK_BIT"),
    BitSlot("CLIMBER_BIT"),
    BitSlot("NO_WATER_BIT"),
    BitSlot("DEAF_BIT"),
    BitSlot("ROLLBOY_BIT"),
    BitSlot("COWARD_BIT"),
    kNone,
    BitSlot("DEAFGUNS_BIT"),
    BitSlot("DEAFYELLS_BIT"),
    BitSlot("DEAFSTEPS_BIT"),
};

// ---- phrases ----

enum ARGS : int { ARGS_NONE, ARGS_V1, ARGS_V1_V2, ARGS_V1_V2_V3, ARGS_V1_SUB };

// The texts are formats that come from a table outside the code. args says which variables are
// handed over, in variable order, and has to suit the conversions in both texts of the row.
struct PHRASE {
  const char* key;    // bit clear (trigger) / v != 0 (sub-type)
  const char* other;  // bit set / v == 0; none: the same key
  ARGS args;
};

// Rows by condition number. Row 0 has no second text, so a negated trigger with condition 0 reads
// the same as a plain one; event_TriggerPhrase falls back to key there.
constexpr PHRASE kConditionPhrases[EVENT_CONDITION_COUNT] = {
    {"GROUP-NULL", nullptr, ARGS_NONE},
    {"GROUP_SEES_GROUP", "GROUP_NOT_SEES_GROUP", ARGS_V1_V2},
    {"GROUP_HAS_TARGETED_GROUP", "GROUP_HAS_NOT_TARGETED_GROUP", ARGS_V1_V2},
    {"GROUP_AT_RED_ALERT", "GROUP_NOT_AT_RED_ALERT", ARGS_V1},
    {"GROUP_DESTROYED", "GROUP_NOT_DESTROYED", ARGS_V1},
    {"GROUP_ALIVE", "GROUP_NOT_ALIVE", ARGS_V1},
    {"GROUP_HAS_LOST_MORE_UNITS", "GROUP_HAS_NOT_LOST_MORE_UNITS", ARGS_V1_V2},
    {"GROUP_AT_WAYPOINT", "GROUP_NOT_AT_WAYPOINT", ARGS_V1_V2_V3},
    {"GROUP_FINISH_WP_LIST", "GROUP_NOT_FINISH_WP_LIST", ARGS_V1},
    {"GROUP_INTACT", "GROUP_NOT_INTACT", ARGS_V1},
    {"GROUP_IS_WITHIN_AREA", "GROUP_IS_NOT_WITHIN_AREA", ARGS_V1_V2},
    {"GROUP_HOLDING_GROUP", "GROUP_NOT_HOLDING_GROUP", ARGS_V1_V2},
    {"GROUP_HAS_MORE_UNITS", "GROUP_LESS_THAN", ARGS_V1_V2},
    {"GROUP_HAS_SHOT_GROUP", "GROUP_HAS_NOT_SHOT_GROUP", ARGS_V1_V2},
    {"GROUP_AT_YELLOW_ALERT", "GROUP_NOT_AT_YELLOW_ALERT", ARGS_V1},
};

// Rows 0 and 1 are never formatted, because event_TriggerPhrase handles those classes first. Every
// later row needs both keys: for these classes the negated text is taken without a fallback to
// key.
constexpr PHRASE kClassPhrases[EVENT_TRIGGER_CLASS_COUNT] = {
    {nullptr, nullptr, ARGS_NONE},  // the text of "NULL", unchanged
    {nullptr, nullptr, ARGS_NONE},  // by condition
    {"EVENT_TRIGGERED", "EVENT_NOT_TRIGGERED", ARGS_V1},
    {"CAMPAIGN_VARIABLE_SET", "CAMPAIGN_VARIABLE_NOT_SET", ARGS_V1},
    {"SECOND_TIME_THROUGH", "NOT_SECOND_TIME_THROUGH", ARGS_NONE},
    {"SQUADMATES_ARE_ON", "SQUADMATES_ARE_OFF", ARGS_NONE},
};

// Action phrases; a key of none means the text of the name key, copied unchanged.
struct ACTION_PHRASE {
  // Set in exactly those rows that have no literal_key; a row with neither would send a null key
  // to the text lookup.
  const char* key;
  // Tested first by event_ActionPhrase, which then returns at once, so a percent sign in such a
  // text stays as it is.
  const char* literal_key;  // copied unchanged (not a format)
  // ARGS_V1_SUB passes variable 1 and the finished sub-phrase as a string; it occurs in this table
  // only.
  ARGS args;
};

// Rows by action type. Type 16 passes just the group although it has a team in variable 2:
// event_ActionPhrase appends the team's colour word after formatting.
constexpr ACTION_PHRASE kActionPhrases[EVENT_ACTION_TYPE_COUNT] = {
    {nullptr, "NULL", ARGS_NONE},
    {"GROUP_REDIRECT_TO", nullptr, ARGS_V1_V2},
    {"ELIMINATE_GROUP", nullptr, ARGS_V1},
    {"CHANGE_GROUP", nullptr, ARGS_V1_SUB},
    {"VAPORIZE_GROUP_NUM", nullptr, ARGS_V1},
    {"SET_CAMPAIGN_VARIABLE_NUM", nullptr, ARGS_V1_V2},
    {"TEXT_MESSAGE", nullptr, ARGS_V1},
    {"PLAY_WAV_FILE_LIST", nullptr, ARGS_V1},
    {nullptr, "BLUE_WIN", ARGS_NONE},
    {nullptr, "RED_WIN", ARGS_NONE},
    {nullptr, "GREEN_WIN", ARGS_NONE},
    {"SET_GROUP_TO_SPEED", nullptr, ARGS_V1_V2},
    {"CHANGE_ALL_RED_IN_AREA", nullptr, ARGS_V1_SUB},
    {"CHANGE_ALL_BLUE_IN_AREA", nullptr, ARGS_V1_SUB},
    {"SUB_GOAL_NUM_WON", nullptr, ARGS_V1},
    {"SUB_GOAL_NUM_LOST", nullptr, ARGS_V1},
    {"CHANGE_TEAM_STRING", nullptr, ARGS_V1},
    {"CHANGE_GROUP_STRING", nullptr, ARGS_V1_V2},
    {"GROUP_TELEPORT_STRING", nullptr, ARGS_V1_V2},
};

// What the sub-phrase's text receives: nothing, variable 2 as a number, or the name of the weapon
// that variable 2 numbers.
enum SUB_ARG : int { SUB_NONE, SUB_VALUE, SUB_WEAPON };

struct SUBTYPE_PHRASE {
  const char* on;   // v != 0, or the only key
  const char* off;  // v == 0; none: the same key
  SUB_ARG arg;
};

// Rows by sub-type. Those with an off text are the ones whose slot is a BitSlot. Every setting
// other than 0 counts as on, so sub-type 2 with setting 5 still reads "GUARD_ON".
constexpr SUBTYPE_PHRASE kSubtypePhrases[EVENT_SUBTYPE_COUNT] = {
    {"COLON_NULL", nullptr, SUB_NONE},           {"WEAPONS_TO", nullptr, SUB_WEAPON},
    {"GUARD_ON", "GUARD_OFF", SUB_NONE},         {"STAND_ON", "STAND_OFF", SUB_NONE},
    {"PRONE_ON", "PRONE_OFF", SUB_NONE},         {"TO_RED_ALERT", nullptr, SUB_NONE},
    {"TO_GREEN_ALERT", nullptr, SUB_NONE},       {"TO_FOV_DEGREES", nullptr, SUB_VALUE},
    {"ACCURACY_TO", nullptr, SUB_VALUE},         {"PERCEPTION_TO", nullptr, SUB_VALUE},
    {"MOVE_TIMER_TO", nullptr, SUB_VALUE},       {"CROUCH_TIMER_TO", nullptr, SUB_VALUE},
    {"ATTENTION_SPAN_TO", nullptr, SUB_VALUE},   {"OBLIQUENESS_TO", nullptr, SUB_VALUE},
    {"SILENT_ON", "SILENT_OFF", SUB_NONE},       {"BLIND_ON", "BLIND_OFF", SUB_NONE},
    {"BERSERK_ON", "BERSERK_OFF", SUB_NONE},     {"CLIMBER_ON", "CLIMBER_OFF", SUB_NONE},
    {"NO_WATER_ON", "NO_WATER_OFF", SUB_NONE},   {"DEAF_ON", "DEAF_OFF", SUB_NONE},
    {"ROLLBOY_ON", "ROLLBOY_OFF", SUB_NONE},     {"COWARD_ON", "COWARD_OFF", SUB_NONE},
    {"TO_YELLOW_ALERT", nullptr, SUB_NONE},      {"DEAFGUNS_ON", "DEAFGUNS_OFF", SUB_NONE},
    {"DEAFYELLS_ON", "DEAFYELLS_OFF", SUB_NONE}, {"DEAFSTEPS_ON", "DEAFSTEPS_OFF", SUB_NONE},
};

// The events' weapon table: (weapon number, key in section "Weapons"), ended by number -1. It
// holds no entries.
struct EVENT_WEAPON {
  // -1 ends the table, so it cannot serve as a weapon's number.
  int number;
  const char* key;
};
// Entries go in front of the -1 row, since both readers stop there. While the end row stands
// alone, the weapon pick list comes out empty.
constexpr EVENT_WEAPON kEventWeapons[] = {{-1, nullptr}};

// What a stored trigger of an unknown class (or a group condition outside 0 ... 14) shows.
constexpr const char* kUnknownTrigger = "???";
// What an AI sub-type outside 0 ... 25 shows as its sub-phrase.
constexpr const char* kUnknownSubtype = "???";

// One more than the longest phrase, for the terminator of the buffers that fmt_Format fills.
constexpr int kPhraseSize = EVENT_PHRASE_MAX + 1;

const char* Text(const char* key) { return text_Get(kSection, key); }

// A trigger or action has a fourth variable slot as well, but no phrase passes it. NamedFormat
// stops counting conversions at this number, so it never indexes past PHRASE_NAMES.
constexpr int kPhraseVars = 3;      // variables 1 ... 3 can be format arguments
// Names are cut before formatting, so that one long description does not crowd the rest of the
// sentence out of the phrase buffer: three names take at most 120 characters.
constexpr size_t kNameChars = 40;   // characters of a record's name shown in a phrase

// The names that variables 1 ... 3 stand for in page: "" where the variable names no record
// (its pick list is not groups, area triggers, waypoint lists or events) or the record has no
// name.
struct PHRASE_NAMES {
  // Element k belongs to variable k + 1. An empty string means the bare number is shown.
  std::string text[kPhraseVars];
};

// The result points into page, so it has to be copied before the page changes; NamesOf does that.
// Stored variables can hold any number, hence the range test in each case.
std::string_view RecordName(const MISSION& page, EVENT_PICK_LIST list, int v) {
  // The length is bounded by the field's size, so a description that fills its array without a
  // terminator is not read past its end.
  auto view = [](const char* s, size_t size) { return std::string_view(s, strnlen(s, size)); };
  switch (list) {
    case EVENT_PICK_GROUPS:
      // Numbering starts at 1 for groups, area triggers and waypoint lists; 0 is the "NULL" entry
      // of their pick lists and names no record.
      if (v >= 1 && v < MIS_MAX_GROUPS)
        return view(page.groups[v].description, sizeof page.groups[v].description);
      break;
    case EVENT_PICK_AREA_TRIGGERS:
      if (v >= 1 && v < MIS_MAX_AREATRIGS)
        return view(page.area_triggers[v].description, sizeof page.area_triggers[v].description);
      break;
    case EVENT_PICK_WAYPOINT_LISTS:
      if (v >= 1 && v < MIS_MAX_WAYPOINTS)
        return view(page.waypoints[v].description, sizeof page.waypoints[v].description);
      break;
    case EVENT_PICK_EVENTS:
      // Events count from 0, so 0 is a real event here. Testing the capacity as well as
      // event_count keeps a damaged count from indexing past the array.
      if (v >= 0 && v < page.event_count && v < MIS_MAX_EVENTS)
        return view(page.events[v].name, sizeof page.events[v].name);
      break;
    // The remaining lists hold plain numbers, teams or weapons, which have no record with a name
    // in the page.
    default: break;
  }
  return {};
}

// Without a page all names stay empty, and FormatPhrase then shows numbers only. The slots must be
// those of the same trigger or action as values, as their pick lists tell what each number refers
// to.
PHRASE_NAMES NamesOf(const MISSION* page, const EVENT_VAR_SLOTS& slots, const int* values) {
  PHRASE_NAMES names;
  if (!page) return names;
  for (int k = 0; k < kPhraseVars; ++k) {
    // Slot k and the value at EVENT_VALUE_VAR1 + k are the same variable; this relies on the
    // variables lying next to each other in values.
    std::string_view name = RecordName(*page, slots.slots[k].list, values[EVENT_VALUE_VAR1 + k]);
    if (!name.empty()) names.text[k] = std::string(name.substr(0, kNameChars));
  }
  return names;
}

// The format with the integer conversion of each named argument (the first kPhraseVars
// conversions) turned into a string conversion, so the argument can be "1 (Assault team)".
std::string NamedFormat(std::string_view format, const PHRASE_NAMES& names) {
  std::string out(format);
  // Counts arguments, not percent signs, so it stays level with the variable whose name is looked
  // up.
  int conversion = 0;
  for (size_t i = 0; i < out.size() && conversion < kPhraseVars; ++i) {
    if (out[i] != '%') continue;
    // A doubled percent sign prints one and takes no argument. Both characters are skipped, or the
    // second would be read as the start of a conversion and shift all later names by one.
    if (i + 1 < out.size() && out[i + 1] == '%') {
      ++i;
      continue;
    }
    // Steps over flags, width, precision and length letters to the conversion letter. In "%2i" it
    // stops at the i, and with a name the conversion becomes "%2s".
    size_t j = i + 1;
    while (j < out.size() && std::strchr("-+ #0123456789.*lh", out[j])) ++j;
    // The text ends inside a conversion, so there is no letter left to change.
    if (j == out.size()) break;
    // Only integer conversions change. A string conversion, such as the one that takes the
    // sub-phrase, is left alone but still counts as an argument.
    if ((out[j] == 'i' || out[j] == 'd') && !names.text[conversion].empty()) out[j] = 's';
    ++conversion;
    i = j;
  }
  return out;
}

// The phrase again, from the format with each named argument's conversion made a string one,
// with "n (name)" for those arguments.
std::string NamedPhrase(const char* format, ARGS args, const int* values, const char* sub,
                        const PHRASE_NAMES& names) {
  char out[kPhraseSize];
  const std::string named = NamedFormat(format, names);
  std::string shown[kPhraseVars];
  for (int k = 0; k < kPhraseVars; ++k) {
    const int value = values[EVENT_VALUE_VAR1 + k];
    // With value 7 and the name "Bridge" this gives "7 (Bridge)"; without a name it gives just
    // "7". All three are prepared, and the switch below passes as many as args asks for.
    shown[k] = names.text[k].empty() ? std::to_string(value)
                                     : fmt_String("%i (%s)", {value, names.text[k]});
  }
  // Has to hand over the same variables in the same order as the switch in FormatPhrase, because
  // both use the same text.
  switch (args) {
    case ARGS_NONE: fmt_Format(out, named, {}); break;
    case ARGS_V1: fmt_Format(out, named, {shown[0]}); break;
    case ARGS_V1_V2: fmt_Format(out, named, {shown[0], shown[1]}); break;
    case ARGS_V1_V2_V3: fmt_Format(out, named, {shown[0], shown[1], shown[2]}); break;
    case ARGS_V1_SUB: fmt_Format(out, named, {shown[0], sub}); break;
  }
  return out;
}

// Formats the text of key with the arguments the table names into a phrase-sized buffer; with
// names, a variable that names a record with a name shows the name beside its number.
std::string FormatPhrase(const char* key, ARGS args, const int* values, const char* sub,
                         const PHRASE_NAMES& names = {}) {
  char out[kPhraseSize];
  const char* format = Text(key);
  int v1 = values[EVENT_VALUE_VAR1];
  int v2 = values[EVENT_VALUE_VAR2];
  int v3 = values[EVENT_VALUE_VAR3];
  // The plain phrase with integer arguments. It is also the final one whenever no variable has a
  // name.
  switch (args) {
    case ARGS_NONE: fmt_Format(out, format, {}); break;
    case ARGS_V1: fmt_Format(out, format, {v1}); break;
    case ARGS_V1_V2: fmt_Format(out, format, {v1, v2}); break;
    case ARGS_V1_V2_V3: fmt_Format(out, format, {v1, v2, v3}); break;
    // sub is null for triggers. That does no harm because no condition or class phrase uses
    // ARGS_V1_SUB; only event_ActionPhrase, which always has a sub-phrase, gets here.
    case ARGS_V1_SUB: fmt_Format(out, format, {v1, sub}); break;
  }
  // One name is enough to drop the plain phrase and build it anew with strings; the numbers
  // without a name are then passed as text too.
  for (const std::string& name : names.text)
    if (!name.empty()) return NamedPhrase(format, args, values, sub, names);
  return out;
}

// Copies text into a phrase-sized string (cut to 299 characters).
std::string Cut(std::string_view text, size_t max) {
  // The limit is the caller's: EVENT_PHRASE_MAX for phrases, EVENT_PICK_TEXT_MAX for weapon names.
  // A shorter text is copied whole.
  return std::string(text.substr(0, std::min(text.size(), max)));
}

// Resolves a table entry into what the editor shows. The label is looked up on each call, so the
// tables above hold keys and no texts.
EVENT_VAR_SLOT MakeSlot(const SLOT_DEF& def) {
  EVENT_VAR_SLOT slot;
  slot.list = def.label_key ? def.list : EVENT_PICK_NONE;
  slot.label_key = def.label_key ? def.label_key : kNull;
  slot.label = Text(slot.label_key);
  return slot;
}

EVENT_VAR_SLOTS MakeSlots(const SLOT_ROW& row) {
  // Cleared first because the loop fills the slots alone; subtype_enabled is set by the two
  // callers afterwards.
  EVENT_VAR_SLOTS s{};
  for (int i = 0; i < EVENT_VAR_COUNT; ++i) s.slots[i] = MakeSlot(row[i]);
  return s;
}

void AddNumbers(std::vector<EVENT_PICK_ENTRY>* out, int first, int last) {
  // Both ends are included: 0 to 359 gives 360 entries, each with its number as its text.
  for (int n = first; n <= last; ++n) out->push_back({std::to_string(n), n});
}

// "%2i - %s" entries for numbers first ... last with their descriptions, after the "NULL" one.
template <typename T>
void AddDescribed(std::vector<EVENT_PICK_ENTRY>* out, std::span<const T> records, int first) {
  // Value 0 stands for no record. The callers start at first = 1, so record 0 is not listed a
  // second time.
  out->push_back({Text(kNull), 0});
  char text[EVENT_PICK_TEXT_MAX + 1];
  for (int n = first; n < static_cast<int>(records.size()); ++n) {
    // The width of 2 lines the numbers up: " 7 - Bridge" above "12 - Depot". The buffer cuts a
    // long description.
    fmt_Format(text, "%2i - %s", {n, records[static_cast<size_t>(n)].description});
    out->push_back({text, n});
  }
}

void AddSubgoals(std::vector<EVENT_PICK_ENTRY>* out, const int8_t* goals, const char* section,
                 const char* key_format) {
  char text[EVENT_PICK_TEXT_MAX + 1];
  // Goals are shown from 1 but stored from 0. Each gets an entry, set or not, so the entry's value
  // always matches the goal's place.
  for (int n = 1; n <= MIS_SUBGOALS; ++n) {
    int value = goals[n - 1];
    const char* name = Text(kNull);
    // -1 marks a goal that is not set; it keeps the "NULL" name.
    if (value != -1) {
      char key[32];
      // The precision pads the number to three digits: goal value 7 with the winning format looks
      // up "STRWINCOND007".
      fmt_Format(key, key_format, {value});
      const TEXT_ENTRY* e = table_Find(text_Table(TEXT_WPN), section, key);
      // A value without a text in the table keeps its entry under the bad-string text, so the goal
      // can still be chosen.
      name = e ? e->text : TEXT_BAD_STRING;
    }
    fmt_Format(text, "%i - %s", {n, name});
    out->push_back({text, n});
  }
}

}  // namespace

// ==== tables and names ====

bool event_TypeHasSubtype(int type) {
  // The one test for whether an action's second number means anything. Names, slots and the
  // enabled flag all go through it.
  return type == ACTION_TYPE_CHANGE_GROUP_AI || type == ACTION_TYPE_AREA_AI_RED ||
         type == ACTION_TYPE_AREA_AI_BLUE;
}

// The span views a table that lives as long as the program, so callers may keep it.
std::span<const EVENT_CHOICE> event_TriggerClassTable() { return kClassTable; }
std::span<const EVENT_CHOICE> event_ActionTypeTable() { return kActionTable; }

const char* event_TriggerClassName(int trigger_class) {
  if (trigger_class < 0 || trigger_class >= EVENT_TRIGGER_CLASS_COUNT) return Text(kNull);
  return Text(kClassKeys[trigger_class]);
}

const char* event_ConditionName(int trigger_class, int condition) {
  // Only the group class has conditions. Condition 0 takes this way out too, with the same "NULL"
  // text its own key would give.
  if (trigger_class != TRIGGER_CLASS_GROUP || condition < 1 || condition >= EVENT_CONDITION_COUNT)
    return Text(kNull);
  return Text(kConditionKeys[condition]);
}

const char* event_ActionTypeName(int type) {
  // An unknown type has a text of its own here, and event_ActionPhrase uses a different key,
  // "RESERVED2", for the same case.
  if (type < 0 || type >= EVENT_ACTION_TYPE_COUNT) return Text("RESERVED");
  return Text(kActionKeys[type]);
}

const char* event_SubtypeName(int type, int subtype) {
  if (!event_TypeHasSubtype(type) || subtype < 1 || subtype >= EVENT_SUBTYPE_COUNT)
    return Text(kNull);
  return Text(kSubtypeKeys[subtype]);
}

// ==== slots ====

EVENT_VAR_SLOTS event_TriggerSlots(int trigger_class, int condition) {
  static constexpr SLOT_ROW kEmpty = {kNone, kNone, kNone, kNone};
  EVENT_VAR_SLOTS s;
  // The group class is decided by its condition, the other classes by the class alone. Numbers
  // outside the tables give four unused slots rather than an index past a row.
  if (trigger_class == TRIGGER_CLASS_GROUP)
    s = MakeSlots(condition >= 0 && condition < EVENT_CONDITION_COUNT ? kConditionSlots[condition]
                                                                      : kEmpty);
  else if (trigger_class >= 0 && trigger_class < EVENT_TRIGGER_CLASS_COUNT)
    s = MakeSlots(kClassSlots[trigger_class]);
  else
    s = MakeSlots(kEmpty);
  s.subtype_enabled = trigger_class == TRIGGER_CLASS_GROUP;
  return s;
}

EVENT_VAR_SLOTS event_ActionSlots(int type, int subtype) {
  static constexpr SLOT_ROW kEmpty = {kNone, kNone, kNone, kNone};
  EVENT_VAR_SLOTS s =
      MakeSlots(type >= 0 && type < EVENT_ACTION_TYPE_COUNT ? kActionSlots[type] : kEmpty);
  // Variable 2 takes its meaning from the sub-type: for type 3 with sub-type 8 the slot becomes
  // "ACCURACY_100" with the numbers 0 ... 100. An unknown sub-type leaves it unused.
  if (event_TypeHasSubtype(type))
    s.slots[1] =
        MakeSlot(subtype >= 0 && subtype < EVENT_SUBTYPE_COUNT ? kSubtypeSlot[subtype] : kNone);
  s.subtype_enabled = event_TypeHasSubtype(type);
  return s;
}

// ==== pick lists ====

std::vector<EVENT_PICK_ENTRY> event_PickEntries(EVENT_PICK_LIST list, const MISSION& page) {
  std::vector<EVENT_PICK_ENTRY> out;
  char text[EVENT_PICK_TEXT_MAX + 1];
  switch (list) {
    case EVENT_PICK_NONE: break;
    // The record type is spelled out because a template argument for the span cannot be deduced
    // from an array.
    case EVENT_PICK_GROUPS: AddDescribed<MIS_GROUP>(&out, page.groups, 1); break;
    case EVENT_PICK_AREA_TRIGGERS: AddDescribed<MIS_AREATRIG>(&out, page.area_triggers, 1); break;
    case EVENT_PICK_WAYPOINT_LISTS: AddDescribed<MIS_WAYPOINT>(&out, page.waypoints, 1); break;
    case EVENT_PICK_WAYPOINT_NUMBERS:
      out.push_back({Text(kNull), 0});
      AddNumbers(&out, 1, 31);
      break;
    case EVENT_PICK_EVENTS:
      // Lists the whole array, also past event_count, where the event operations keep records
      // cleared and the name is therefore empty. There is no "NULL" entry, because 0 is a real
      // event.
      for (int e = 0; e < MIS_MAX_EVENTS; ++e) {
        fmt_Format(text, "(%i) %s", {e, page.events[e].name});
        out.push_back({text, e});
      }
      break;
    case EVENT_PICK_CAMPAIGN_VARIABLES: {
      out.push_back({Text(kNull), 0});
      // Campaign texts have a buffer length of their own; the loop at the end brings the entries
      // down to the common limit.
      char entry[EVENT_CAMPAIGN_TEXT_MAX + 1];
      for (int n = 1; n <= 31; ++n) {
        fmt_Format(entry, Text("CAMP_VAR_NUM"), {n});
        out.push_back({entry, n});
      }
      break;
    }
    case EVENT_PICK_0_1: AddNumbers(&out, 0, 1); break;
    case EVENT_PICK_DEGREES: AddNumbers(&out, 0, 359); break;
    case EVENT_PICK_0_999: AddNumbers(&out, 0, 999); break;
    case EVENT_PICK_0_128: AddNumbers(&out, 0, 128); break;
    case EVENT_PICK_0_100: AddNumbers(&out, 0, 100); break;
    case EVENT_PICK_0_31: AddNumbers(&out, 0, 31); break;
    case EVENT_PICK_WON_SUBGOALS:
      AddSubgoals(&out, page.subgoals_win, "WinConditions", "STRWINCOND%0.3i");
      break;
    case EVENT_PICK_LOST_SUBGOALS:
      AddSubgoals(&out, page.subgoals_lose, "LoseConditions", "STRLOSECOND%0.3i");
      break;
    case EVENT_PICK_TEAMS:
      // The values 0, 1 and 2 are the ones event_ActionPhrase shows as "GREEN", "BLUE" and "RED".
      out.push_back({text_Get("Teams", "NEUTRALTEAM"), 0});
      out.push_back({text_Get("Teams", "GOODTEAM"), 1});
      out.push_back({text_Get("Teams", "EVILTEAM"), 2});
      break;
    case EVENT_PICK_WEAPONS:
      for (const EVENT_WEAPON& w : kEventWeapons) {
        if (w.number == -1) break;
        out.push_back({Cut(text_Get("Weapons", w.key), EVENT_PICK_TEXT_MAX), w.number});
      }
      break;
  }
  // Catches the texts that did not pass through a pick-sized buffer, such as the team names, the
  // "NULL" texts and the campaign entries.
  for (EVENT_PICK_ENTRY& e : out)
    if (e.text.size() > EVENT_PICK_TEXT_MAX) e.text.resize(EVENT_PICK_TEXT_MAX);
  return out;
}

// ==== phrases ====

std::string event_TriggerPhrase(const MIS_TRIGGER& trigger, bool is_last, const MISSION* names) {
  const int* v = trigger.values;
  // The slots are built from the stored class and condition just to learn which kind of record
  // each variable numbers.
  const PHRASE_NAMES named =
      NamesOf(names, event_TriggerSlots(v[EVENT_VALUE_CLASS], v[EVENT_VALUE_CONDITION]), v);
  int logic = v[EVENT_VALUE_LOGIC];
  int trigger_class = v[EVENT_VALUE_CLASS];
  bool negated = (logic & TRIGGER_NOT) != 0;

  std::string phrase;
  // The class "NULL" ignores the negation flag, and its text is copied rather than used as a
  // format.
  if (trigger_class == TRIGGER_CLASS_NULL) {
    phrase = Cut(Text(kNull), EVENT_PHRASE_MAX);
  } else if (trigger_class == TRIGGER_CLASS_GROUP) {
    int condition = v[EVENT_VALUE_CONDITION];
    // The condition comes from the stored trigger, so it is tested before it indexes the phrase
    // table.
    if (condition < 0 || condition >= EVENT_CONDITION_COUNT) {
      phrase = kUnknownTrigger;
    } else {
      const PHRASE& p = kConditionPhrases[condition];
      phrase = FormatPhrase(negated && p.other ? p.other : p.key, p.args, v, nullptr, named);
    }
  } else if (trigger_class > 0 && trigger_class < EVENT_TRIGGER_CLASS_COUNT) {
    const PHRASE& p = kClassPhrases[trigger_class];
    phrase = FormatPhrase(negated ? p.other : p.key, p.args, v, nullptr, named);
  } else {
    phrase = kUnknownTrigger;
  }

  if (!is_last) {
    // When both flags are set, OR wins over XOR; with neither, the word is AND. It is appended
    // without a space, so any spacing has to be part of the text.
    const char* word = (logic & TRIGGER_OR) ? "OR" : (logic & TRIGGER_XOR) ? "XOR" : "AND";
    phrase += text_Get("Trigger Logic", word);
  }
  // The joining word is added after formatting and can push the phrase over its limit, hence this
  // second cut.
  return Cut(phrase, EVENT_PHRASE_MAX);
}

std::string event_SubtypePhrase(const MIS_ACTION& action) {
  // An action keeps its sub-type in the value where a trigger keeps its condition, and the setting
  // in variable 2.
  int subtype = action.values[EVENT_VALUE_CONDITION];
  int setting = action.values[EVENT_VALUE_VAR2];
  if (subtype < 0 || subtype >= EVENT_SUBTYPE_COUNT) return kUnknownSubtype;
  const SUBTYPE_PHRASE& p = kSubtypePhrases[subtype];
  // The off text needs both an off key and a setting of 0; a sub-type without one, such as a
  // timer, shows its 0 as a number.
  const char* key = (p.off && setting == 0) ? p.off : p.on;
  char out[kPhraseSize];
  switch (p.arg) {
    case SUB_NONE: fmt_Format(out, Text(key), {}); break;
    case SUB_VALUE: fmt_Format(out, Text(key), {setting}); break;
    case SUB_WEAPON: {
      // The weapon whose number is the setting, else the first entry; with no entries there is
      // no key and the lookup answers the missing-text text.
      const EVENT_WEAPON* weapon = &kEventWeapons[0];
      for (const EVENT_WEAPON& w : kEventWeapons) {
        // Leaving before the comparison keeps a setting of -1 from matching the end row.
        if (w.number == -1) break;
        if (w.number == setting) {
          weapon = &w;
          break;
        }
      }
      fmt_Format(out, Text(key), {text_Get("Weapons", weapon->key)});
      break;
    }
  }
  return out;
}

std::string event_ActionPhrase(const MIS_ACTION& action, const MISSION* names) {
  const int* v = action.values;
  // The action type lies in the value that holds a trigger's class.
  int type = v[EVENT_VALUE_CLASS];
  if (type < 0 || type >= EVENT_ACTION_TYPE_COUNT) return Cut(Text("RESERVED2"), EVENT_PHRASE_MAX);
  const ACTION_PHRASE& p = kActionPhrases[type];
  if (p.literal_key) return Cut(Text(p.literal_key), EVENT_PHRASE_MAX);
  std::string sub = event_SubtypePhrase(action);
  const PHRASE_NAMES named =
      NamesOf(names, event_ActionSlots(type, v[EVENT_VALUE_CONDITION]), v);
  std::string phrase = FormatPhrase(p.key, p.args, v, sub.c_str(), named);
  // The text for this type names just the group, so the colour follows at the end. A side outside
  // 0 ... 2 adds nothing.
  if (type == ACTION_TYPE_CHANGE_TEAM) {
    int side = v[EVENT_VALUE_VAR2];
    const char* color = side == 0 ? "GREEN" : side == 1 ? "BLUE" : side == 2 ? "RED" : nullptr;
    if (color) phrase += text_Get("Colors", color);
  }
  return Cut(phrase, EVENT_PHRASE_MAX);
}
