// itemattr.h -- an item attributes change: the values the user decided for the selected items
// and the mask of the fields to write, applied to every selected item as one undo step; and
// which fields an item of each kind and type uses (the editor offers only those); and the table
// of the fields the editor changes, with their names, limits and checks, which the item
// attributes dialog and the script binding both follow.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "mission/itemedit.h"
#include "mission/mission.h"

// ==== the fields ====

// One bit per field the change may write (ITEMATTR_CHANGE::fields). Each takes the after
// record's field unless its line says otherwise.
constexpr uint64_t ITEMATTR_FIELD_TYPE = 1ull << 0;  // type_id and def_index; see itemattr_Apply
constexpr uint64_t ITEMATTR_FIELD_LAYER = 1ull << 1;
constexpr uint64_t ITEMATTR_FIELD_MAP_SYMBOL = 1ull << 2;
constexpr uint64_t ITEMATTR_FIELD_WAYPOINT_LIST = 1ull << 3;  // waypoint_id
constexpr uint64_t ITEMATTR_FIELD_GROUP = 1ull << 4;          // group_id
constexpr uint64_t ITEMATTR_FIELD_GOAL_1 = 1ull << 5;         // wpgoal[0]; wpgoal[k]: bit 5 + k
constexpr uint64_t ITEMATTR_FIELD_TEAM = 1ull << 9;
constexpr uint64_t ITEMATTR_FIELD_ALERT_STATE = 1ull << 10;
constexpr uint64_t ITEMATTR_FIELD_NPC_WEAPON = 1ull << 11;  // weapon_type
constexpr uint64_t ITEMATTR_FIELD_GRENADES = 1ull << 12;
constexpr uint64_t ITEMATTR_FIELD_X = 1ull << 13;  // position.x
constexpr uint64_t ITEMATTR_FIELD_Y = 1ull << 14;  // position.y
constexpr uint64_t ITEMATTR_FIELD_Z = 1ull << 15;  // position.z, the height above the ground
// after.position.z is a height above zero: each item gets it minus the ground at its (new) x, y.
constexpr uint64_t ITEMATTR_FIELD_Z_ABSOLUTE = 1ull << 16;
constexpr uint64_t ITEMATTR_FIELD_FACING = 1ull << 17;
constexpr uint64_t ITEMATTR_FIELD_PITCH = 1ull << 18;
constexpr uint64_t ITEMATTR_FIELD_WPNUMBER = 1ull << 19;
constexpr uint64_t ITEMATTR_FIELD_NOLESSTHAN = 1ull << 20;
constexpr uint64_t ITEMATTR_FIELD_NOMORETHAN = 1ull << 21;
constexpr uint64_t ITEMATTR_FIELD_FOV = 1ull << 22;
constexpr uint64_t ITEMATTR_FIELD_WACCURACY = 1ull << 23;
constexpr uint64_t ITEMATTR_FIELD_PERCEPTION = 1ull << 24;
constexpr uint64_t ITEMATTR_FIELD_NAME = 1ull << 25;  // name_index
constexpr uint64_t ITEMATTR_FIELD_OBLIQUENESS = 1ull << 26;
constexpr uint64_t ITEMATTR_FIELD_EDIST_MIN = 1ull << 27;  // edistances[0]
constexpr uint64_t ITEMATTR_FIELD_EDIST_MAX = 1ull << 28;  // edistances[1]
constexpr uint64_t ITEMATTR_FIELD_WPDISTANCE = 1ull << 29;
constexpr uint64_t ITEMATTR_FIELD_WAYPOINT_NAME = 1ull << 30;  // ttoolindex
constexpr uint64_t ITEMATTR_FIELD_MOVETIMER = 1ull << 31;
constexpr uint64_t ITEMATTR_FIELD_CROUCHTIMER = 1ull << 32;
constexpr uint64_t ITEMATTR_FIELD_ATTENTION = 1ull << 33;
constexpr uint64_t ITEMATTR_FIELD_ADVANCETIMER = 1ull << 34;
constexpr uint64_t ITEMATTR_FIELD_BLINK_GROUP_A = 1ull << 35;
constexpr uint64_t ITEMATTR_FIELD_BLINK_GROUP_B = 1ull << 36;
constexpr uint64_t ITEMATTR_FIELD_BLINK_PARENT_A = 1ull << 37;  // bit 1 of blink_parent_a only
constexpr uint64_t ITEMATTR_FIELD_BLINK_PARENT_B = 1ull << 38;  // bit 1 of blink_parent_b only

// Bits of bmsi_attributes: the remove-if conditions and the AI attributes.
enum ITEMATTR_ATTRIBUTE : int {
  ITEMATTR_AI_BLIND = 0x00001,
  ITEMATTR_AI_GUARDING = 0x00002,
  ITEMATTR_AI_BREAK_LEFT = 0x00004,
  ITEMATTR_AI_BREAK_RIGHT = 0x00008,
  ITEMATTR_REMOVE_LESS_THAN = 0x00010,  // with fewer players than nolessthan
  ITEMATTR_REMOVE_MORE_THAN = 0x00020,  // with more players than nomorethan
  ITEMATTR_REMOVE_MULTIPLAYER = 0x00040,
  ITEMATTR_AI_STANDING = 0x00100,
  ITEMATTR_AI_PRONE = 0x00200,
  ITEMATTR_AI_SILENT = 0x00400,
  ITEMATTR_AI_BERSERK = 0x00800,
  ITEMATTR_AI_LADDERS = 0x01000,
  ITEMATTR_AI_NO_WATER = 0x02000,
  ITEMATTR_AI_IGNORE_GUNSHOTS = 0x04000,
  ITEMATTR_AI_ROLLS_OVER = 0x08000,
  ITEMATTR_AI_COWARD = 0x10000,
  ITEMATTR_AI_HOVERING = 0x20000,
  ITEMATTR_AI_IGNORE_YELLS = 0x40000,
  ITEMATTR_AI_IGNORE_FOOTSTEPS = 0x80000,
  ITEMATTR_AI_DEAF = 0x100000,
};

// ==== what each kind uses ====

// The fields and attribute bits whose use depends on the item's kind and type; every item uses
// the others (type, layer, group, position, blink groups and parents).
constexpr uint64_t ITEMATTR_KIND_FIELDS =
    ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_PITCH | ITEMATTR_FIELD_MAP_SYMBOL | ITEMATTR_FIELD_TEAM |
    ITEMATTR_FIELD_NAME | ITEMATTR_FIELD_FOV | ITEMATTR_FIELD_WACCURACY |
    ITEMATTR_FIELD_PERCEPTION | ITEMATTR_FIELD_WAYPOINT_LIST | ITEMATTR_FIELD_WPNUMBER |
    ITEMATTR_FIELD_WAYPOINT_NAME | ITEMATTR_FIELD_WPDISTANCE | (ITEMATTR_FIELD_GOAL_1 * 0xF) |
    ITEMATTR_FIELD_MOVETIMER | ITEMATTR_FIELD_CROUCHTIMER | ITEMATTR_FIELD_ATTENTION |
    ITEMATTR_FIELD_ADVANCETIMER | ITEMATTR_FIELD_NOLESSTHAN | ITEMATTR_FIELD_NOMORETHAN |
    ITEMATTR_FIELD_NPC_WEAPON | ITEMATTR_FIELD_GRENADES | ITEMATTR_FIELD_EDIST_MIN |
    ITEMATTR_FIELD_EDIST_MAX | ITEMATTR_FIELD_OBLIQUENESS | ITEMATTR_FIELD_ALERT_STATE;
constexpr int ITEMATTR_KIND_ATTRIBUTES = 0x1FFF7F;  // every ITEMATTR_ATTRIBUTE bit

struct ITEMATTR_USE {
  uint64_t fields;  // ITEMATTR_FIELD bits of ITEMATTR_KIND_FIELDS
  int attributes;   // ITEMATTR_ATTRIBUTE bits
};

// What an item of kind and type id uses of the kind-dependent fields and bits; an unknown kind
// uses all of them.
ITEMATTR_USE itemattr_Uses(int kind, int type_id);
// What every selected item of page uses (each item's own type_id, or type_override for every
// one when it is not -1, each keeping its own kind); all of them for an empty selection.
ITEMATTR_USE itemattr_SelectionUses(const MISSION& page, int type_override);

// ==== the field table ====

// The limits of the fields (the dialog and the script binding check the same ones).
constexpr int ITEMATTR_MAX_GRENADES = 50;           // grenades 0 ... 50
constexpr int ITEMATTR_MAX_BLINK_GROUP = 127;       // blink groups 0 ... 127
constexpr int ITEMATTR_MAX_FOV = 360;               // field of view 0 ... 360
constexpr int ITEMATTR_MAX_HEADING = 359;           // heading 0 ... 359 degrees
constexpr int ITEMATTR_MAX_OBLIQUENESS = 100;       // obliqueness 0 ... 100
constexpr int ITEMATTR_WAYPOINT_NUMBERS = 32;       // waypoint markers take numbers below this
constexpr int ITEMATTR_AREA_TRIGGER_NUMBERS = 100;  // area trigger markers: below this
constexpr int ITEMATTR_NAME_NUMBERS = 1000;         // name_index and ttoolindex 0 ... 999
constexpr int ITEMATTR_MOVETIMER_MODULUS = 256;     // the move timer is kept below this

// How a field's value is checked.
enum ITEMATTR_CHECK : int {
  ITEMATTR_CHECK_NONE,           // any 32-bit value
  ITEMATTR_CHECK_RANGE,          // min ... max; the dialog refuses a typed value outside
  ITEMATTR_CHECK_HOLD,           // min ... max; the dialog holds a larger entry at max
  ITEMATTR_CHECK_WRAP,           // min ... max; the dialog keeps the remainder by max + 1
  ITEMATTR_CHECK_CHOICE,         // min ... max, the values the dialog's list offers
  ITEMATTR_CHECK_FLAG,           // 0 or 1
  ITEMATTR_CHECK_MARKER_NUMBER,  // below ITEMATTR_WAYPOINT_NUMBERS on a waypoint marker, below
                                 // ITEMATTR_AREA_TRIGGER_NUMBERS on an area trigger marker
  ITEMATTR_CHECK_NPC_WEAPON,     // a number of WEAPONS_NPC (mission/weapons.h)
};

// One field the item attributes editor changes: its name (the metafile keyword, or for an
// attribute bit the lower-case name of its box), its bit in the change's mask (0 for an
// attribute bit), the bit of bmsi_attributes (attribute rows only), its check, and how it is
// read and written in an item (an attribute row reads and writes 0 or 1 for its bit; a blink
// parent row only bit 0).
struct ITEMATTR_FIELD_DEF {
  const char* name;
  uint64_t field;
  int attribute;
  ITEMATTR_CHECK check;
  int64_t min;
  int64_t max;
  int64_t (*get)(const MIS_ITEM& item);
  void (*set)(MIS_ITEM& item, int64_t value);
};

// Every field of the table, in the order of the metafile's keywords, then the attribute bits.
std::span<const ITEMATTR_FIELD_DEF> itemattr_Fields();
// The field named name (exact, lower case); none when there is no such field.
const ITEMATTR_FIELD_DEF* itemattr_FieldByName(std::string_view name);
// True when value may be stored in the field of an item of type_id (the check of the row).
bool itemattr_ValueFits(const ITEMATTR_FIELD_DEF& def, int type_id, int64_t value);
// The largest value the field takes on an item of type_id (the marker numbers depend on it).
int64_t itemattr_FieldMax(const ITEMATTR_FIELD_DEF& def, int type_id);
// True when the field depends on the item's kind and type (ITEMATTR_KIND_FIELDS or an
// attribute bit); the others every item uses.
bool itemattr_KindDependent(const ITEMATTR_FIELD_DEF& def);
// True when use holds the field (kind-independent fields always).
bool itemattr_UsesField(const ITEMATTR_USE& use, const ITEMATTR_FIELD_DEF& def);

// ==== the change ====

struct ITEMATTR_CHANGE {
  MIS_ITEM after;      // the values to write (fields outside the mask are not read)
  uint64_t fields;     // ITEMATTR_FIELD bits
  int attribute_bits;  // bits of bmsi_attributes taken from after; the others stay each item's
  int type_pick;       // catalogue index a type with variants draws from; -1: after.def_index
};

// Writes the masked fields (and attribute bits) of change.after into every selected item, as one
// "Item attributes" step; fields outside the mask keep each item's own value. A type change goes
// only to items of after.kind; when after.def_index has variants each such item gets a variant
// of its own drawn from type_pick. ground gives the ground height for ITEMATTR_FIELD_Z_ABSOLUTE
// (none reads as flat ground at 0).
void itemattr_Apply(PAGE_REF page, const ITEMATTR_CHANGE& change, EDIT_GROUND_FN ground);
// As itemattr_Apply, on the items of page at the given indices instead of the selection
// (indices outside the items are skipped): one "Item attributes" step, or part of the session
// open around it.
void itemattr_ApplyTo(PAGE_REF page, std::span<const int> items, const ITEMATTR_CHANGE& change,
                      EDIT_GROUND_FN ground);
