// itemattr.h -- an item attributes change: the values the user decided for the selected items
// and the mask of the fields to write, applied to every selected item as one undo step.
#pragma once

#include <cstdint>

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
void itemattr_Apply(MISSION& page, const ITEMATTR_CHANGE& change, EDIT_GROUND_FN ground);
