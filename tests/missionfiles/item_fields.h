// item_fields.h -- every field of MIS_ITEM once, with what the metafile does with it, for the
// tests that compare items field by field (the reader's and the round trip's). A field added to
// the record and not to the table fails ItemFields.CoverTheRecord.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "mission/mission.h"

namespace mf {

enum ITEM_FIELD_USE : int {
  FIELD_CARRIED = 0,  // written by the writer and read back as it was
  FIELD_DERIVED = 1,  // set by the reader from the catalogue (kind, def_index)
  FIELD_UNSAVED = 2,  // a view setting, never stored: reads back as 0
};

struct ITEM_FIELD {
  const char* name;
  size_t offset;
  size_t size;
  size_t align;  // also the size of one value: 4 for int fields, 1 for int8_t ones
  ITEM_FIELD_USE use;
};

#define MF_FIELD(f, use) \
  ITEM_FIELD { #f, offsetof(MIS_ITEM, f), sizeof(MIS_ITEM::f), alignof(decltype(MIS_ITEM::f)), use }

inline constexpr ITEM_FIELD kItemFields[] = {
    MF_FIELD(type_id, FIELD_CARRIED),
    MF_FIELD(id, FIELD_CARRIED),
    MF_FIELD(kind, FIELD_DERIVED),
    MF_FIELD(position, FIELD_CARRIED),
    MF_FIELD(facing, FIELD_CARRIED),
    MF_FIELD(pitch, FIELD_CARRIED),
    MF_FIELD(team, FIELD_CARRIED),
    MF_FIELD(map_symbol, FIELD_CARRIED),
    MF_FIELD(bmsi_attributes, FIELD_CARRIED),
    MF_FIELD(nolessthan, FIELD_CARRIED),
    MF_FIELD(nomorethan, FIELD_CARRIED),
    MF_FIELD(name_index, FIELD_CARRIED),
    MF_FIELD(weapon_type, FIELD_CARRIED),
    MF_FIELD(sweapon_type, FIELD_CARRIED),
    MF_FIELD(group_id, FIELD_CARRIED),
    MF_FIELD(waypoint_id, FIELD_CARRIED),
    MF_FIELD(wpnumber, FIELD_CARRIED),
    MF_FIELD(wpdistance, FIELD_CARRIED),
    MF_FIELD(fov, FIELD_CARRIED),
    MF_FIELD(alert_state, FIELD_CARRIED),
    MF_FIELD(obliqueness, FIELD_CARRIED),
    MF_FIELD(movetimer, FIELD_CARRIED),
    MF_FIELD(crouchtimer, FIELD_CARRIED),
    MF_FIELD(shoottimer, FIELD_CARRIED),
    MF_FIELD(attention, FIELD_CARRIED),
    MF_FIELD(advancetimer, FIELD_CARRIED),
    MF_FIELD(waccuracy, FIELD_CARRIED),
    MF_FIELD(perception, FIELD_CARRIED),
    MF_FIELD(perfectionist, FIELD_CARRIED),
    MF_FIELD(edistances, FIELD_CARRIED),
    MF_FIELD(blink_parent_a, FIELD_CARRIED),
    MF_FIELD(blink_parent_b, FIELD_CARRIED),
    MF_FIELD(blink_group_a, FIELD_CARRIED),
    MF_FIELD(blink_group_b, FIELD_CARRIED),
    MF_FIELD(grenades, FIELD_CARRIED),
    MF_FIELD(wpgoal, FIELD_CARRIED),
    MF_FIELD(attributes, FIELD_CARRIED),
    MF_FIELD(def_index, FIELD_DERIVED),
    MF_FIELD(hidden, FIELD_UNSAVED),
    MF_FIELD(layer, FIELD_CARRIED),
    MF_FIELD(group_rel, FIELD_CARRIED),
    MF_FIELD(ttoolindex, FIELD_CARRIED),
};

#undef MF_FIELD

// The field's values as signed numbers, "a,b,c" for an array or a position.
inline std::string FieldValue(const MIS_ITEM& item, const ITEM_FIELD& f) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&item) + f.offset;
  std::string out;
  for (size_t at = 0; at < f.size; at += f.align) {
    if (at) out += ",";
    if (f.align == 1) {
      out += std::to_string(static_cast<int8_t>(bytes[at]));
    } else {
      int32_t v;
      std::memcpy(&v, bytes + at, sizeof v);
      out += std::to_string(v);
    }
  }
  return out;
}

}  // namespace mf
