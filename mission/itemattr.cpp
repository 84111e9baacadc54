// itemattr.cpp -- writing an item attributes change into the selected items, and the fields each
// kind of item uses.
#include "mission/itemattr.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <type_traits>

#include "gamedata/items.h"
#include "mission/door.h"
#include "mission/weapons.h"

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

// The goal masks elsewhere in this file assume this count: ITEMATTR_FIELD_GOAL_1 is bit 5, so
// goals 0 to 3 take bits 5 to 8, and bit 9 already belongs to the team.
constexpr int kGoals = 4;

// The new type of one item of the change's kind.
void WriteType(MIS_ITEM& it, const ITEMATTR_CHANGE& change) {
  // An entry without variants, or one the catalogue does not know, is copied as it stands, so both
  // type numbers come straight from the after record.
  const MIS_ITEM& a = change.after;
  const ITEM_DEF* def = items_Get(a.def_index);
  if (!def || def->random_size < 1) {
    it.type_id = a.type_id;
    it.def_index = a.def_index;
    return;
  }
  // The draw happens here, once per item, so a selection of ten can end up with a mix of variants.
  // A negative type_pick falls back to the after record's own catalogue index.
  int v = items_PickVariant(change.type_pick >= 0 ? change.type_pick : a.def_index);
  const ITEM_DEF* vd = items_Get(v);
  // Index and id are set together because other code reads either one. If the drawn index has no
  // catalogue entry, the id becomes 0 while the index is still stored.
  it.def_index = v;
  it.type_id = vd ? vd->id : 0;
}

// Merges the masked parts of the after record into one item. The steps run in a fixed order only
// where it matters: x and y come before the absolute height, which samples the ground at the
// item's new place.
void WriteItem(const MISSION& page, MIS_ITEM& it, const ITEMATTR_CHANGE& change,
               EDIT_GROUND_FN ground) {
  const MIS_ITEM& a = change.after;
  const uint64_t f = change.fields;
  // The item's kind is left alone throughout, so a type from another kind would contradict it;
  // such items skip the type but still take the other masked fields.
  if ((f & ITEMATTR_FIELD_TYPE) && it.kind == a.kind) WriteType(it, change);
  for (const FIELD<int>& e : kIntFields)
    if (f & e.bit) it.*e.field = a.*e.field;
  for (const FIELD<int8_t>& e : kByteFields)
    if (f & e.bit) it.*e.field = a.*e.field;
  // The upper bits of the flag byte stay the item's own. With 6 in the item and 1 in the after
  // record the result is 7; with 0 in the after record it stays 6.
  for (const FIELD<int8_t>& e : kParentFlags)
    if (f & e.bit) it.*e.field = static_cast<int8_t>((it.*e.field & ~1) | (a.*e.field & 1));
  // Goal k has its own mask bit, so one goal can change while its neighbours keep each item's
  // value; k = 2 tests bit 7.
  for (int k = 0; k < kGoals; ++k)
    if (f & (ITEMATTR_FIELD_GOAL_1 << k)) it.wpgoal[k] = a.wpgoal[k];
  if (f & ITEMATTR_FIELD_EDIST_MIN) it.edistances[0] = a.edistances[0];
  if (f & ITEMATTR_FIELD_EDIST_MAX) it.edistances[1] = a.edistances[1];
  // Bits inside attribute_bits come from the after record, the rest from the item. With 0x103 in
  // the item, 0x003 as the mask and 0x001 in the after record, the result is 0x101. A mask of 0
  // leaves the item unchanged.
  it.bmsi_attributes =
      (it.bmsi_attributes & ~change.attribute_bits) | (a.bmsi_attributes & change.attribute_bits);
  if (f & ITEMATTR_FIELD_X) it.position.x = a.position.x;
  if (f & ITEMATTR_FIELD_Y) it.position.y = a.position.y;
  if (f & ITEMATTR_FIELD_Z) it.position.z = a.position.z;
  // This runs after the plain z write, so it wins when both bits are set. A height of 500 above
  // zero over ground at 120 is stored as 380.
  if (f & ITEMATTR_FIELD_Z_ABSOLUTE) {
    int32_t g = ground ? ground(page, it.position.x, it.position.y) : 0;
    // The subtraction is done unsigned because signed overflow would be undefined; extreme heights
    // wrap around instead.
    it.position.z =
        static_cast<int32_t>(static_cast<uint32_t>(a.position.z) - static_cast<uint32_t>(g));
  }
}

// ---- what each kind uses ----

constexpr uint64_t kGoals4 = ITEMATTR_FIELD_GOAL_1 * 0xF;
constexpr uint64_t kFacingTeamSymbol =
    ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_PITCH | ITEMATTR_FIELD_TEAM | ITEMATTR_FIELD_MAP_SYMBOL;
// Serves both as the answer for unknown kinds and as the starting value of the intersection in
// itemattr_SelectionUses.
constexpr ITEMATTR_USE kAll = {ITEMATTR_KIND_FIELDS, ITEMATTR_KIND_ATTRIBUTES};

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}
// Both ends belong to the range, so 6026 to 6028 covers three types.
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The first matching test decides, and no marker uses an attribute bit, so the second member is 0
// in each result.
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
  // A marker type not listed above uses none of the kind-dependent fields. Layer, group, position
  // and the blink fields remain available, because itemattr_UsesField accepts those without
  // looking at this mask.
  return {0, 0};
}

// Unlike markers, an object type not listed here still gets facing, pitch, team and map symbol;
// the tests above the last line only add to that set or take the map symbol away.
ITEMATTR_USE ObjectUses(int type) {
  if (type == 4015) return {kFacingTeamSymbol | ITEMATTR_FIELD_NAME, 0};
  if (In(type, {4035, 4036, 4043, 4044, 4136, 4137}) || Between(type, 4128, 4130))
    return {ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_PITCH | ITEMATTR_FIELD_TEAM, 0};
  if (Between(type, 4047, 4049) || In(type, {4126, 4127}))
    return {kFacingTeamSymbol | ITEMATTR_FIELD_WAYPOINT_LIST | ITEMATTR_FIELD_WPNUMBER,
            ITEMATTR_AI_BLIND};
  return {kFacingTeamSymbol, 0};
}

// ---- the field table ----

template <auto kMember>
int64_t GetMember(const MIS_ITEM& it) {
  return it.*kMember;
}
template <auto kMember>
void SetMember(MIS_ITEM& it, int64_t v) {
  // decltype of a member access through a pointer to member is a reference type, so the reference
  // is removed before the cast. The cast narrows without a check: 300 stored in a one-byte field
  // becomes 44, so the value should pass itemattr_ValueFits first.
  it.*kMember = static_cast<std::remove_reference_t<decltype(it.*kMember)>>(v);
}
template <int kIndex>
int64_t GetGoal(const MIS_ITEM& it) {
  return it.wpgoal[kIndex];
}
template <int kIndex>
void SetGoal(MIS_ITEM& it, int64_t v) {
  it.wpgoal[kIndex] = static_cast<int8_t>(v);
}
template <int kIndex>
int64_t GetDistance(const MIS_ITEM& it) {
  return it.edistances[kIndex];
}
template <int kIndex>
void SetDistance(MIS_ITEM& it, int64_t v) {
  it.edistances[kIndex] = static_cast<int32_t>(v);
}
template <auto kMember>
int64_t GetParent(const MIS_ITEM& it) {
  return it.*kMember & 1;
}
template <auto kMember>
void SetParent(MIS_ITEM& it, int64_t v) {
  // Any non-zero value sets the lowest bit, and the other bits of the byte are kept, matching how
  // WriteItem merges the same flags.
  it.*kMember = static_cast<int8_t>((it.*kMember & ~1) | (v ? 1 : 0));
}
template <int kBit>
int64_t GetBit(const MIS_ITEM& it) {
  return (it.bmsi_attributes & kBit) ? 1 : 0;
}
template <int kBit>
void SetBit(MIS_ITEM& it, int64_t v) {
  // Touches one bit of the shared attribute word, so attribute rows can be set in any order
  // without disturbing each other.
  it.bmsi_attributes = v ? (it.bmsi_attributes | kBit) : (it.bmsi_attributes & ~kBit);
}
int64_t GetX(const MIS_ITEM& it) { return it.position.x; }
void SetX(MIS_ITEM& it, int64_t v) { it.position.x = static_cast<int32_t>(v); }
int64_t GetY(const MIS_ITEM& it) { return it.position.y; }
void SetY(MIS_ITEM& it, int64_t v) { it.position.y = static_cast<int32_t>(v); }
int64_t GetZ(const MIS_ITEM& it) { return it.position.z; }
void SetZ(MIS_ITEM& it, int64_t v) { it.position.z = static_cast<int32_t>(v); }

// Builds a row for a member that is read and written whole. The accessors are template instances
// rather than capturing lambdas, which gives plain function pointers and lets the table be a
// compile-time constant.
template <auto kMember>
constexpr ITEMATTR_FIELD_DEF Plain(const char* name, uint64_t field,
                                   ITEMATTR_CHECK check = ITEMATTR_CHECK_NONE,
                                   int64_t min = INT32_MIN, int64_t max = INT32_MAX) {
  return {name, field, 0, check, min, max, GetMember<kMember>, SetMember<kMember>};
}
// The limit is the last valid choice, not the number of choices: a max of 4 allows the five values
// 0 to 4.
template <auto kMember>
constexpr ITEMATTR_FIELD_DEF Choice(const char* name, uint64_t field, int64_t max) {
  return Plain<kMember>(name, field, ITEMATTR_CHECK_CHOICE, 0, max);
}
// The mask field is 0 here and the attribute is set instead; code that handles rows must look at
// both to tell which word of ITEMATTR_CHANGE the row belongs to.
template <int kBit>
constexpr ITEMATTR_FIELD_DEF Bit(const char* name) {
  return {name, 0, kBit, ITEMATTR_CHECK_FLAG, 0, 1, GetBit<kBit>, SetBit<kBit>};
}
// The index selects both the mask bit and the array element, so the two cannot drift apart; index
// 3 gives bit 8 and wpgoal[3].
template <int kIndex>
constexpr ITEMATTR_FIELD_DEF Goal(const char* name) {
  return {name,
          ITEMATTR_FIELD_GOAL_1 << kIndex,
          0,
          ITEMATTR_CHECK_FLAG,
          0,
          1,
          GetGoal<kIndex>,
          SetGoal<kIndex>};
}

// Array elements, coordinates and single-bit flags need accessors of their own, so their rows are
// written out or built by Goal and Bit. The type and the absolute height have no row, as neither
// is a simple read and write of one member. The move timer runs from -255 to 255 because a C++
// remainder by 256 keeps the sign: -300 leaves -44.
constexpr ITEMATTR_FIELD_DEF kFieldDefs[] = {
    {"x", ITEMATTR_FIELD_X, 0, ITEMATTR_CHECK_NONE, INT32_MIN, INT32_MAX, GetX, SetX},
    {"y", ITEMATTR_FIELD_Y, 0, ITEMATTR_CHECK_NONE, INT32_MIN, INT32_MAX, GetY, SetY},
    {"z", ITEMATTR_FIELD_Z, 0, ITEMATTR_CHECK_NONE, INT32_MIN, INT32_MAX, GetZ, SetZ},
    Plain<&MIS_ITEM::facing>("facing", ITEMATTR_FIELD_FACING, ITEMATTR_CHECK_RANGE, 0,
                             ITEMATTR_MAX_HEADING),
    Plain<&MIS_ITEM::pitch>("pitch", ITEMATTR_FIELD_PITCH),
    Choice<&MIS_ITEM::team>("team", ITEMATTR_FIELD_TEAM, 4),
    Choice<&MIS_ITEM::map_symbol>("map_symbol", ITEMATTR_FIELD_MAP_SYMBOL, 8),
    Choice<&MIS_ITEM::name_index>("name_index", ITEMATTR_FIELD_NAME, ITEMATTR_NAME_NUMBERS - 1),
    Plain<&MIS_ITEM::nolessthan>("nolessthan", ITEMATTR_FIELD_NOLESSTHAN),
    Plain<&MIS_ITEM::nomorethan>("nomorethan", ITEMATTR_FIELD_NOMORETHAN),
    Plain<&MIS_ITEM::weapon_type>("weapon_type", ITEMATTR_FIELD_NPC_WEAPON,
                                  ITEMATTR_CHECK_NPC_WEAPON),
    Plain<&MIS_ITEM::grenades>("grenades", ITEMATTR_FIELD_GRENADES, ITEMATTR_CHECK_RANGE, 0,
                               ITEMATTR_MAX_GRENADES),
    Choice<&MIS_ITEM::group_id>("group_id", ITEMATTR_FIELD_GROUP, MIS_MAX_GROUPS - 1),
    Choice<&MIS_ITEM::waypoint_id>("waypoint_id", ITEMATTR_FIELD_WAYPOINT_LIST,
                                   MIS_MAX_WAYPOINTS - 1),
    Plain<&MIS_ITEM::wpnumber>("wpnumber", ITEMATTR_FIELD_WPNUMBER, ITEMATTR_CHECK_MARKER_NUMBER),
    Plain<&MIS_ITEM::wpdistance>("wpdistance", ITEMATTR_FIELD_WPDISTANCE, ITEMATTR_CHECK_RANGE, 0,
                                 INT32_MAX),
    Goal<0>("wpgoal0"),
    Goal<1>("wpgoal1"),
    Goal<2>("wpgoal2"),
    Goal<3>("wpgoal3"),
    Choice<&MIS_ITEM::ttoolindex>("ttoolindex", ITEMATTR_FIELD_WAYPOINT_NAME,
                                  ITEMATTR_NAME_NUMBERS - 1),
    Plain<&MIS_ITEM::fov>("fov", ITEMATTR_FIELD_FOV, ITEMATTR_CHECK_RANGE, 0, ITEMATTR_MAX_FOV),
    Choice<&MIS_ITEM::layer>("layer", ITEMATTR_FIELD_LAYER, MIS_MAX_LAYERS - 1),
    Choice<&MIS_ITEM::alert_state>("alert_state", ITEMATTR_FIELD_ALERT_STATE, 2),
    Plain<&MIS_ITEM::obliqueness>("obliqueness", ITEMATTR_FIELD_OBLIQUENESS, ITEMATTR_CHECK_RANGE,
                                  0, ITEMATTR_MAX_OBLIQUENESS),
    Plain<&MIS_ITEM::waccuracy>("waccuracy", ITEMATTR_FIELD_WACCURACY),
    Plain<&MIS_ITEM::perception>("perception", ITEMATTR_FIELD_PERCEPTION),
    Plain<&MIS_ITEM::movetimer>("movetimer", ITEMATTR_FIELD_MOVETIMER, ITEMATTR_CHECK_WRAP,
                                1 - ITEMATTR_MOVETIMER_MODULUS, ITEMATTR_MOVETIMER_MODULUS - 1),
    Plain<&MIS_ITEM::crouchtimer>("crouchtimer", ITEMATTR_FIELD_CROUCHTIMER),
    Plain<&MIS_ITEM::attention>("attention", ITEMATTR_FIELD_ATTENTION),
    Plain<&MIS_ITEM::advancetimer>("advancetimer", ITEMATTR_FIELD_ADVANCETIMER),
    {"edistances_min", ITEMATTR_FIELD_EDIST_MIN, 0, ITEMATTR_CHECK_NONE, INT32_MIN, INT32_MAX,
     GetDistance<0>, SetDistance<0>},
    {"edistances_max", ITEMATTR_FIELD_EDIST_MAX, 0, ITEMATTR_CHECK_NONE, INT32_MIN, INT32_MAX,
     GetDistance<1>, SetDistance<1>},
    Plain<&MIS_ITEM::blink_group_a>("blink_group_a", ITEMATTR_FIELD_BLINK_GROUP_A,
                                    ITEMATTR_CHECK_HOLD, 0, ITEMATTR_MAX_BLINK_GROUP),
    Plain<&MIS_ITEM::blink_group_b>("blink_group_b", ITEMATTR_FIELD_BLINK_GROUP_B,
                                    ITEMATTR_CHECK_HOLD, 0, ITEMATTR_MAX_BLINK_GROUP),
    {"blink_parent_a", ITEMATTR_FIELD_BLINK_PARENT_A, 0, ITEMATTR_CHECK_FLAG, 0, 1,
     GetParent<&MIS_ITEM::blink_parent_a>, SetParent<&MIS_ITEM::blink_parent_a>},
    {"blink_parent_b", ITEMATTR_FIELD_BLINK_PARENT_B, 0, ITEMATTR_CHECK_FLAG, 0, 1,
     GetParent<&MIS_ITEM::blink_parent_b>, SetParent<&MIS_ITEM::blink_parent_b>},
    // the bits of bmsi_attributes: the remove-if conditions, then the AI attributes
    Bit<ITEMATTR_REMOVE_LESS_THAN>("remove_less_than"),
    Bit<ITEMATTR_REMOVE_MORE_THAN>("remove_more_than"),
    Bit<ITEMATTR_REMOVE_MULTIPLAYER>("remove_multiplayer"),
    Bit<ITEMATTR_AI_BLIND>("blind"),
    Bit<ITEMATTR_AI_GUARDING>("guarding"),
    Bit<ITEMATTR_AI_BREAK_LEFT>("break_left"),
    Bit<ITEMATTR_AI_BREAK_RIGHT>("break_right"),
    Bit<ITEMATTR_AI_STANDING>("standing"),
    Bit<ITEMATTR_AI_PRONE>("prone"),
    Bit<ITEMATTR_AI_SILENT>("silent"),
    Bit<ITEMATTR_AI_BERSERK>("berserk"),
    Bit<ITEMATTR_AI_LADDERS>("ladders"),
    Bit<ITEMATTR_AI_NO_WATER>("no_water"),
    Bit<ITEMATTR_AI_IGNORE_GUNSHOTS>("ignore_gunshots"),
    Bit<ITEMATTR_AI_ROLLS_OVER>("rolls_over"),
    Bit<ITEMATTR_AI_COWARD>("coward"),
    Bit<ITEMATTR_AI_HOVERING>("hovering"),
    Bit<ITEMATTR_AI_IGNORE_YELLS>("ignore_yells"),
    Bit<ITEMATTR_AI_IGNORE_FOOTSTEPS>("ignore_footsteps"),
    Bit<ITEMATTR_AI_DEAF>("deaf"),
};

}  // namespace

// The table has static storage, so the span and pointers to its rows stay valid for the whole run
// of the program.
std::span<const ITEMATTR_FIELD_DEF> itemattr_Fields() { return kFieldDefs; }

const ITEMATTR_FIELD_DEF* itemattr_FieldByName(std::string_view name) {
  // The loop variable must stay a reference: the address returned is that of the table row, and a
  // copy would be gone on return.
  for (const ITEMATTR_FIELD_DEF& d : kFieldDefs)
    if (name == d.name) return &d;
  return nullptr;
}

int64_t itemattr_FieldMax(const ITEMATTR_FIELD_DEF& def, int type_id) {
  // Only the marker number depends on the type: at most 31 on a waypoint marker and 99 on an area
  // trigger marker. On other types the row's own maximum applies.
  if (def.check != ITEMATTR_CHECK_MARKER_NUMBER) return def.max;
  if (type_id == ITEM_TYPE_WAYPOINT_MARKER) return ITEMATTR_WAYPOINT_NUMBERS - 1;
  if (type_id == ITEM_TYPE_AREA_TRIGGER_MARKER) return ITEMATTR_AREA_TRIGGER_NUMBERS - 1;
  return def.max;
}

bool itemattr_ValueFits(const ITEMATTR_FIELD_DEF& def, int type_id, int64_t value) {
  // Weapon numbers are checked by membership in a list rather than by a range, so the row's min
  // and max play no part for this check.
  if (def.check == ITEMATTR_CHECK_NPC_WEAPON) {
    for (const WEAPON_CHOICE& w : WEAPONS_NPC)
      if (w.value == value) return true;
    return false;
  }
  // The upper limit goes through itemattr_FieldMax, so a marker number of 40 is refused on a
  // waypoint marker but fits an area trigger marker.
  return value >= def.min && value <= itemattr_FieldMax(def, type_id);
}

bool itemattr_KindDependent(const ITEMATTR_FIELD_DEF& def) {
  // Attribute rows have a field mask of 0, so the first test alone would wrongly call them
  // independent of the kind.
  return (def.field & ITEMATTR_KIND_FIELDS) != 0 || def.attribute != 0;
}

bool itemattr_UsesField(const ITEMATTR_USE& use, const ITEMATTR_FIELD_DEF& def) {
  // This test must come first: a use mask holds only kind-dependent bits, so the layer, for
  // example, would fail the test below.
  if (!itemattr_KindDependent(def)) return true;
  return (use.fields & def.field) != 0 || (use.attributes & def.attribute) != 0;
}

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
      // Two decoration types also carry a name; the rest use just the four common fields.
      return {kFacingTeamSymbol | (In(type_id, {1041, 1042}) ? ITEMATTR_FIELD_NAME : 0), 0};
    case ITEM_KIND_PERSON:
      // Stated as everything minus exceptions, so a field added to ITEMATTR_KIND_FIELDS applies to
      // persons at once, whereas the kinds listed by name must be extended by hand.
      return {ITEMATTR_KIND_FIELDS & ~kGoals4, ITEMATTR_KIND_ATTRIBUTES & ~ITEMATTR_AI_HOVERING};
    case ITEM_KIND_MARKER: return MarkerUses(type_id);
    case ITEM_KIND_BUILDING: return {kFacingTeamSymbol | ITEMATTR_FIELD_NAME, 0};
    case ITEM_KIND_OBJECT: return ObjectUses(type_id);
    default: return kAll;
  }
}

ITEMATTR_USE itemattr_SelectionUses(const MISSION& page, int type_override) {
  // Starts full and only loses bits, so the order of the selection does not matter. A person
  // together with a building leaves facing, pitch, team, map symbol and name, and no attribute
  // bits.
  ITEMATTR_USE use = kAll;
  for (int i = 0; i < page.selected_count; ++i) {
    int index = page.selected[i];
    if (index < 0 || index >= page.item_count) continue;
    const MIS_ITEM& it = page.items[index];
    // Only the type is overridden. A vehicle given a marker's type still answers with the vehicle
    // set, which does not look at the type.
    ITEMATTR_USE one = itemattr_Uses(it.kind, type_override == -1 ? it.type_id : type_override);
    use.fields &= one.fields;
    use.attributes &= one.attributes;
  }
  return use;
}

void itemattr_ApplyTo(PAGE_REF page_ref, std::span<const int> items, const ITEMATTR_CHANGE& change,
                      EDIT_GROUND_FN ground) {
  MISSION& page = door_Page(page_ref);
  // Declared ahead of the loop and alive until the function returns, so all the writes below fall
  // within one scope.
  UNDO_SCOPE step(page, UNDO_ITEM_ATTRIBUTES,
                  UNDO_ITEM_PARTS | MIS_PART_GROUPS | MIS_PART_LAYERS | MIS_PART_WAYPOINTS);
  // Bad indices are skipped one by one and do not stop the rest. An index listed twice is written
  // twice, which for a type with variants means a second draw.
  for (int index : items)
    if (index >= 0 && index < page.item_count) WriteItem(page, page.items[index], change, ground);
}

void itemattr_Apply(PAGE_REF page_ref, const ITEMATTR_CHANGE& change, EDIT_GROUND_FN ground) {
  MISSION& page = door_Page(page_ref);
  // The clamp keeps the span inside the selection array even when the count is out of range. The
  // span views the page's own list directly, which works because writing items does not alter the
  // selection.
  const int n = std::clamp(page.selected_count, 0, MIS_MAX_ITEMS);
  itemattr_ApplyTo(page, std::span<const int>(page.selected, static_cast<size_t>(n)), change,
                   ground);
}
