// itemattr.cpp -- writing an item attributes change into the selected items.
#include "mission/itemattr.h"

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

}  // namespace

void itemattr_Apply(MISSION& page, const ITEMATTR_CHANGE& change, EDIT_GROUND_FN ground) {
  UNDO_SCOPE step(page, UNDO_ITEM_ATTRIBUTES,
                  UNDO_ITEM_PARTS | MIS_PART_GROUPS | MIS_PART_LAYERS | MIS_PART_WAYPOINTS);
  for (int i = 0; i < page.selected_count; ++i) {
    int index = page.selected[i];
    if (index >= 0 && index < page.item_count) WriteItem(page, page.items[index], change, ground);
  }
}
