// itemattr.cpp -- writing an item attributes change into the selected items, and the fields each
// kind of item uses.
#include "mission/itemattr.h"

#include <initializer_list>

#include "gamedata/items.h"
#include "mission/door.h"

namespace {

// A field of the item and its bit in the change's mask.
template <typename T>
struct FIELD {
  uint64_t bit;
  T MIS_ITEM::*field;
};

// The whole-number fields written as they are.
constexpr FIELD<int> kIntFields[] = {
    {ITEMATTR_FIELD_LAYER, &MIS_ITEM::layer},
    {ITEMATTR_FIELD_MAP_SYMBOL, &MIS_ITEM::map_symbol},
    {ITEMATTR_FIELD_WAYPOINT_LIST, &MIS_ITEM::waypoint_id},
    {ITEMATTR_FIELD_GROUP, &MIS_ITEM::group_id},
    {ITEMATTR_FIELD_TEAM, &MIS_ITEM::team},
    {ITEMATTR_FIELD_ALERT_STATE, &MIS_ITEM::alert_state},
    {ITEMATTR_FIELD_NPC_WEAPON, &MIS_ITEM::weapon_type},
    {ITEMATTR_FIELD_FACING, &MIS_ITEM::facing},
    {ITEMATTR_FIELD_PITCH, &MIS_ITEM::pitch},
    {ITEMATTR_FIELD_WPNUMBER, &MIS_ITEM::wpnumber},
    {ITEMATTR_FIELD_NOLESSTHAN, &MIS_ITEM::nolessthan},
    {ITEMATTR_FIELD_NOMORETHAN, &MIS_ITEM::nomorethan},
    {ITEMATTR_FIELD_FOV, &MIS_ITEM::fov},
    {ITEMATTR_FIELD_WACCURACY, &MIS_ITEM::waccuracy},
    {ITEMATTR_FIELD_PERCEPTION, &MIS_ITEM::perception},
    {ITEMATTR_FIELD_NAME, &MIS_ITEM::name_index},
    {ITEMATTR_FIELD_OBLIQUENESS, &MIS_ITEM::obliqueness},
    {ITEMATTR_FIELD_WPDISTANCE, &MIS_ITEM::wpdistance},
    {ITEMATTR_FIELD_WAYPOINT_NAME, &MIS_ITEM::ttoolindex},
    {ITEMATTR_FIELD_MOVETIMER, &MIS_ITEM::movetimer},
    {ITEMATTR_FIELD_CROUCHTIMER, &MIS_ITEM::crouchtimer},
    {ITEMATTR_FIELD_ATTENTION, &MIS_ITEM::attention},
    {ITEMATTR_FIELD_ADVANCETIMER, &MIS_ITEM::advancetimer},
};

// The one-byte fields written as they are.
constexpr FIELD<int8_t> kByteFields[] = {
    {ITEMATTR_FIELD_GRENADES, &MIS_ITEM::grenades},
    {ITEMATTR_FIELD_BLINK_GROUP_A, &MIS_ITEM::blink_group_a},
    {ITEMATTR_FIELD_BLINK_GROUP_B, &MIS_ITEM::blink_group_b},
};

// The blink parent flags: only their lowest bit is the change's.
constexpr FIELD<int8_t> kParentFlags[] = {
    {ITEMATTR_FIELD_BLINK_PARENT_A, &MIS_ITEM::blink_parent_a},
    {ITEMATTR_FIELD_BLINK_PARENT_B, &MIS_ITEM::blink_parent_b},
};

constexpr int kGoals = 4;

// The new type of one item of the change's kind.
void WriteType(MIS_ITEM& it, const ITEMATTR_CHANGE& change) {
  const MIS_ITEM& a = change.after;
  const ITEM_DEF* def = items_Get(a.def_index);
  if (!def || def->random_size < 1) {
    it.type_id = a.type_id;
    it.def_index = a.def_index;
    return;
  }
  int v = items_PickVariant(change.type_pick >= 0 ? change.type_pick : a.def_index);
  const ITEM_DEF* vd = items_Get(v);
  it.def_index = v;
  it.type_id = vd ? vd->id : 0;
}

void WriteItem(const MISSION& page, MIS_ITEM& it, const ITEMATTR_CHANGE& change,
               EDIT_GROUND_FN ground) {
  const MIS_ITEM& a = change.after;
  const uint64_t f = change.fields;
  if ((f & ITEMATTR_FIELD_TYPE) && it.kind == a.kind) WriteType(it, change);
  for (const FIELD<int>& e : kIntFields)
    if (f & e.bit) it.*e.field = a.*e.field;
  for (const FIELD<int8_t>& e : kByteFields)
    if (f & e.bit) it.*e.field = a.*e.field;
  for (const FIELD<int8_t>& e : kParentFlags)
    if (f & e.bit) it.*e.field = static_cast<int8_t>((it.*e.field & ~1) | (a.*e.field & 1));
  for (int k = 0; k < kGoals; ++k)
    if (f & (ITEMATTR_FIELD_GOAL_1 << k)) it.wpgoal[k] = a.wpgoal[k];
  if (f & ITEMATTR_FIELD_EDIST_MIN) it.edistances[0] = a.edistances[0];
  if (f & ITEMATTR_FIELD_EDIST_MAX) it.edistances[1] = a.edistances[1];
  it.bmsi_attributes =
      (it.bmsi_attributes & ~change.attribute_bits) | (a.bmsi_attributes & change.attribute_bits);
  if (f & ITEMATTR_FIELD_X) it.position.x = a.position.x;
  if (f & ITEMATTR_FIELD_Y) it.position.y = a.position.y;
  if (f & ITEMATTR_FIELD_Z) it.position.z = a.position.z;
  if (f & ITEMATTR_FIELD_Z_ABSOLUTE) {
    int32_t g = ground ? ground(page, it.position.x, it.position.y) : 0;
    it.position.z =
        static_cast<int32_t>(static_cast<uint32_t>(a.position.z) - static_cast<uint32_t>(g));
  }
}

// ---- what each kind uses ----

constexpr uint64_t kGoals4 = ITEMATTR_FIELD_GOAL_1 * 0xF;
constexpr uint64_t kFacingTeamSymbol =
    ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_PITCH | ITEMATTR_FIELD_TEAM | ITEMATTR_FIELD_MAP_SYMBOL;
constexpr ITEMATTR_USE kAll = {ITEMATTR_KIND_FIELDS, ITEMATTR_KIND_ATTRIBUTES};

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

ITEMATTR_USE MarkerUses(int type) {
  if (type == 0) return {ITEMATTR_FIELD_TEAM, 0};
  if (In(type, {6001, 6003, 6004, 6090, 6091, 6094}) || Between(type, 6096, 6099))
    return {kFacingTeamSymbol, 0};
  if (In(type, {6002, 6095})) return {kFacingTeamSymbol | ITEMATTR_FIELD_WPNUMBER, 0};
  if (type == ITEM_TYPE_WAYPOINT_MARKER)
    return {ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_TEAM | ITEMATTR_FIELD_MAP_SYMBOL |
                ITEMATTR_FIELD_WAYPOINT_LIST | ITEMATTR_FIELD_WPNUMBER |
                ITEMATTR_FIELD_WAYPOINT_NAME | ITEMATTR_FIELD_WPDISTANCE |
                ITEMATTR_FIELD_MOVETIMER | kGoals4,
            0};
  if (type == ITEM_TYPE_CIRCLE_MARKER)
    return {ITEMATTR_FIELD_WPDISTANCE | ITEMATTR_FIELD_MAP_SYMBOL, 0};
  if (In(type, {ITEM_TYPE_AREA_TRIGGER_MARKER, 6088})) return {ITEMATTR_FIELD_WPNUMBER, 0};
  if (Between(type, 6026, 6028) || In(type, {6092, 6093}))
    return {ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_TEAM | ITEMATTR_FIELD_MAP_SYMBOL, 0};
  return {0, 0};
}

ITEMATTR_USE ObjectUses(int type) {
  if (type == 4015) return {kFacingTeamSymbol | ITEMATTR_FIELD_NAME, 0};
  if (In(type, {4035, 4036, 4043, 4044, 4136, 4137}) || Between(type, 4128, 4130))
    return {ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_PITCH | ITEMATTR_FIELD_TEAM, 0};
  if (Between(type, 4047, 4049) || In(type, {4126, 4127}))
    return {kFacingTeamSymbol | ITEMATTR_FIELD_WAYPOINT_LIST | ITEMATTR_FIELD_WPNUMBER,
            ITEMATTR_AI_BLIND};
  return {kFacingTeamSymbol, 0};
}

}  // namespace

ITEMATTR_USE itemattr_Uses(int kind, int type_id) {
  switch (kind) {
    case ITEM_KIND_VEHICLE:
      return {
          kFacingTeamSymbol | ITEMATTR_FIELD_NAME | ITEMATTR_FIELD_FOV | ITEMATTR_FIELD_WACCURACY |
              ITEMATTR_FIELD_PERCEPTION | ITEMATTR_FIELD_WAYPOINT_LIST | ITEMATTR_FIELD_WPNUMBER |
              ITEMATTR_FIELD_WAYPOINT_NAME | ITEMATTR_FIELD_WPDISTANCE,
          ITEMATTR_AI_IGNORE_GUNSHOTS | ITEMATTR_AI_IGNORE_YELLS | ITEMATTR_AI_IGNORE_FOOTSTEPS |
              ITEMATTR_AI_DEAF | ITEMATTR_AI_BLIND | ITEMATTR_AI_GUARDING | ITEMATTR_AI_HOVERING};
    case ITEM_KIND_DECORATION:
      return {kFacingTeamSymbol | (In(type_id, {1041, 1042}) ? ITEMATTR_FIELD_NAME : 0), 0};
    case ITEM_KIND_PERSON:
      return {ITEMATTR_KIND_FIELDS & ~kGoals4, ITEMATTR_KIND_ATTRIBUTES & ~ITEMATTR_AI_HOVERING};
    case ITEM_KIND_MARKER: return MarkerUses(type_id);
    case ITEM_KIND_BUILDING: return {kFacingTeamSymbol | ITEMATTR_FIELD_NAME, 0};
    case ITEM_KIND_OBJECT: return ObjectUses(type_id);
    default: return kAll;
  }
}

ITEMATTR_USE itemattr_SelectionUses(const MISSION& page, int type_override) {
  ITEMATTR_USE use = kAll;
  for (int i = 0; i < page.selected_count; ++i) {
    int index = page.selected[i];
    if (index < 0 || index >= page.item_count) continue;
    const MIS_ITEM& it = page.items[index];
    ITEMATTR_USE one = itemattr_Uses(it.kind, type_override == -1 ? it.type_id : type_override);
    use.fields &= one.fields;
    use.attributes &= one.attributes;
  }
  return use;
}

void itemattr_Apply(PAGE_REF page_ref, const ITEMATTR_CHANGE& change, EDIT_GROUND_FN ground) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_ITEM_ATTRIBUTES,
                  UNDO_ITEM_PARTS | MIS_PART_GROUPS | MIS_PART_LAYERS | MIS_PART_WAYPOINTS);
  for (int i = 0; i < page.selected_count; ++i) {
    int index = page.selected[i];
    if (index >= 0 && index < page.item_count) WriteItem(page, page.items[index], change, ground);
  }
}
