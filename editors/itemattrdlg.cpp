// itemattrdlg.cpp -- the item attributes editor (ITEMATTRIBUTES) on the page's selection.
//
// The dialog shows one item, the representative (the last selected one), from a working copy
// taken when it opens. On OK the fields whose controls differ from the copy make one change,
// which the mission layer writes into every selected item; fields the user left alone keep each
// item's own value, so a multi-item edit never flattens values the user did not touch. The
// kind-dependent controls are enabled only when every selected item uses them.
#include "editors/itemattrdlg.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <tuple>

#include "editors/dlgtext.h"
#include "editors/options.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/panes.h"
#include "mapview/view.h"
#include "mission/itemattr.h"
#include "mission/mission.h"

namespace {

constexpr const char* kMsg = "Dialog Message";
constexpr int kEditChars = 32;     // characters of an edit text read as a number
constexpr int kEntryText = 288;    // one selector entry ("%2i - %s" of a 256-byte description)
constexpr int kWpnKeys = 1000;     // keys "...000" ... "...999" of a wpn.bin name list
constexpr int kOwnTypeEntry = -1;  // value of the type box entry of a type the list leaves out

// ---- the kind-dependent fields ----
// Each bit stands for one field (its input controls and their labels, which are enabled and
// disabled together); the per-kind table below says which fields an item of that kind and type
// uses.

constexpr uint64_t F_HEADING = 1ull << 0;
constexpr uint64_t F_PITCH = 1ull << 1;
constexpr uint64_t F_MAP_SYMBOL = 1ull << 2;
constexpr uint64_t F_TEAM = 1ull << 3;
constexpr uint64_t F_NAME = 1ull << 4;
constexpr uint64_t F_FOV = 1ull << 5;
constexpr uint64_t F_WACCURACY = 1ull << 6;
constexpr uint64_t F_PERCEPTION = 1ull << 7;
constexpr uint64_t F_WAYPOINT_LIST = 1ull << 8;
constexpr uint64_t F_NUMBER = 1ull << 9;
constexpr uint64_t F_WAYPOINT_NAME = 1ull << 10;
constexpr uint64_t F_DISTANCE = 1ull << 11;
constexpr uint64_t F_GOALS = 1ull << 12;
constexpr uint64_t F_MOVE_TIMER = 1ull << 13;
constexpr uint64_t F_OTHER_TIMERS = 1ull << 14;  // crouch, attention span, fire
constexpr uint64_t F_REMOVE_IF = 1ull << 15;
constexpr uint64_t F_NPC_WEAPON = 1ull << 16;
constexpr uint64_t F_GRENADES = 1ull << 17;
constexpr uint64_t F_EDISTANCES = 1ull << 18;
constexpr uint64_t F_OBLIQUENESS = 1ull << 19;
constexpr uint64_t F_ALERT_STATE = 1ull << 20;
// The AI attribute boxes, one bit each.
constexpr uint64_t B_BLIND = 1ull << 21;
constexpr uint64_t B_GUARDING = 1ull << 22;
constexpr uint64_t B_BREAK_LEFT = 1ull << 23;
constexpr uint64_t B_BREAK_RIGHT = 1ull << 24;
constexpr uint64_t B_STANDING = 1ull << 25;
constexpr uint64_t B_PRONE = 1ull << 26;
constexpr uint64_t B_SILENT = 1ull << 27;
constexpr uint64_t B_BERSERK = 1ull << 28;
constexpr uint64_t B_LADDERS = 1ull << 29;
constexpr uint64_t B_NO_WATER = 1ull << 30;
constexpr uint64_t B_IGNORE_GUNSHOTS = 1ull << 31;
constexpr uint64_t B_ROLLS_OVER = 1ull << 32;
constexpr uint64_t B_COWARD = 1ull << 33;
constexpr uint64_t B_HOVERING = 1ull << 34;
constexpr uint64_t B_IGNORE_YELLS = 1ull << 35;
constexpr uint64_t B_IGNORE_FOOTSTEPS = 1ull << 36;
constexpr uint64_t B_DEAF = 1ull << 37;
constexpr uint64_t F_ALL = (1ull << 38) - 1;

constexpr int kFieldIdsMax = 8;
struct FIELD_CONTROLS {
  uint64_t field;
  int ids[kFieldIdsMax];  // 0 ends the list
};

constexpr FIELD_CONTROLS kFieldControls[] = {
    {F_HEADING, {ITEMATTR_ID_HEADING, 1209}},
    {F_PITCH, {ITEMATTR_ID_PITCH, 1208}},
    {F_MAP_SYMBOL, {ITEMATTR_ID_MAP_SYMBOL, 1220}},
    {F_TEAM, {ITEMATTR_ID_TEAM, 1005}},
    {F_NAME, {ITEMATTR_ID_NAME, 1011}},
    {F_FOV, {ITEMATTR_ID_FOV, 1212}},
    {F_WACCURACY, {ITEMATTR_ID_WACCURACY, 1213}},
    {F_PERCEPTION, {ITEMATTR_ID_PERCEPTION, 1214}},
    {F_WAYPOINT_LIST, {ITEMATTR_ID_WAYPOINT_LIST, 1227}},
    {F_NUMBER, {ITEMATTR_ID_WPNUMBER, 1000}},
    {F_WAYPOINT_NAME, {ITEMATTR_ID_WAYPOINT_NAME, 1211}},
    {F_DISTANCE, {ITEMATTR_ID_WPDISTANCE, 1210}},
    {F_GOALS,
     {ITEMATTR_ID_GOAL_1, ITEMATTR_ID_GOAL_1 + 1, ITEMATTR_ID_GOAL_1 + 2, ITEMATTR_ID_GOAL_1 + 3,
      1266}},
    {F_MOVE_TIMER, {ITEMATTR_ID_MOVETIMER, 1267}},
    {F_OTHER_TIMERS,
     {ITEMATTR_ID_CROUCHTIMER, ITEMATTR_ID_ATTENTION, ITEMATTR_ID_ADVANCETIMER, 1268, 1269, 1270}},
    {F_REMOVE_IF,
     {1221, ITEMATTR_ID_LESS_THAN, ITEMATTR_ID_NOLESSTHAN, 1223, ITEMATTR_ID_MORE_THAN,
      ITEMATTR_ID_NOMORETHAN, 1224, ITEMATTR_ID_MULTIPLAYER}},
    {F_NPC_WEAPON, {ITEMATTR_ID_NPC_WEAPON, 1012}},
    {F_GRENADES, {ITEMATTR_ID_GRENADES, 1262}},
    {F_EDISTANCES, {ITEMATTR_ID_EDIST_MIN, ITEMATTR_ID_EDIST_MAX, 1263, 1264, 1265}},
    {F_OBLIQUENESS, {ITEMATTR_ID_OBLIQUENESS, 1261}},
    {F_ALERT_STATE, {ITEMATTR_ID_ALERT_STATE, 1260}},
};

// The AI attribute check boxes: control, caption key (none: the template's text), bit of
// bmsi_attributes, field bit.
struct AI_BOX {
  int id;
  const char* key;
  int bit;
  uint64_t field;
};

constexpr AI_BOX kAiBoxes[] = {
    {4025, "BLIND", 0x00001, B_BLIND},
    {4026, "GUARDING", 0x00002, B_GUARDING},
    {4027, "BREAK_LEFT", 0x00004, B_BREAK_LEFT},
    {4028, "BREAK_RIGHT", 0x00008, B_BREAK_RIGHT},
    {4034, "STANDING", 0x00100, B_STANDING},
    {4035, "PRONE", 0x00200, B_PRONE},
    {4046, "SILENT", 0x00400, B_SILENT},
    {4047, nullptr, 0x00800, B_BERSERK},
    {4048, nullptr, 0x01000, B_LADDERS},
    {4049, "NO_WATER", 0x02000, B_NO_WATER},
    {4033, "IGNORE_GUNSHOTS", 0x04000, B_IGNORE_GUNSHOTS},
    {4051, "ROLLS_OVER", 0x08000, B_ROLLS_OVER},
    {4052, "COWARD", 0x10000, B_COWARD},
    {4053, "HOVERING", 0x20000, B_HOVERING},
    {4036, "IGNORE_YELLS", 0x40000, B_IGNORE_YELLS},
    {4054, "IGNORE_FOOTSTEPS", 0x80000, B_IGNORE_FOOTSTEPS},
    {4055, "DEAF", 0x100000, B_DEAF},
};

// The remove-if boxes and their bits.
struct BIT_BOX {
  int id;
  int bit;
};
constexpr BIT_BOX kRemoveIfBoxes[] = {
    {ITEMATTR_ID_LESS_THAN, 0x10}, {ITEMATTR_ID_MORE_THAN, 0x20}, {ITEMATTR_ID_MULTIPLAYER, 0x40}};

constexpr uint64_t kFacingTeamSymbol = F_HEADING | F_PITCH | F_TEAM | F_MAP_SYMBOL;

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The fields an item of this kind and type id uses.
uint64_t FieldsUsed(int kind, int type) {
  switch (kind) {
    case ITEM_KIND_VEHICLE:
      return F_HEADING | F_PITCH | F_MAP_SYMBOL | F_TEAM | F_NAME | F_FOV | F_WACCURACY |
             F_PERCEPTION | F_WAYPOINT_LIST | F_NUMBER | F_WAYPOINT_NAME | F_DISTANCE |
             B_IGNORE_GUNSHOTS | B_IGNORE_YELLS | B_IGNORE_FOOTSTEPS | B_DEAF | B_BLIND |
             B_GUARDING | B_HOVERING;
    case ITEM_KIND_DECORATION: return kFacingTeamSymbol | (In(type, {1041, 1042}) ? F_NAME : 0);
    case ITEM_KIND_PERSON: return F_ALL & ~(F_GOALS | B_HOVERING);
    case ITEM_KIND_MARKER:
      if (type == 0) return F_TEAM;
      if (In(type, {6001, 6003, 6004, 6090, 6091, 6094}) || Between(type, 6096, 6099))
        return kFacingTeamSymbol;
      if (In(type, {6002, 6095})) return kFacingTeamSymbol | F_NUMBER;
      if (type == ITEM_TYPE_WAYPOINT_MARKER)
        return F_HEADING | F_TEAM | F_MAP_SYMBOL | F_WAYPOINT_LIST | F_NUMBER | F_WAYPOINT_NAME |
               F_DISTANCE | F_MOVE_TIMER | F_GOALS;
      if (type == ITEM_TYPE_CIRCLE_MARKER) return F_DISTANCE | F_MAP_SYMBOL;
      if (In(type, {ITEM_TYPE_AREA_TRIGGER_MARKER, 6088})) return F_NUMBER;
      if (Between(type, 6026, 6028) || In(type, {6092, 6093}))
        return F_HEADING | F_TEAM | F_MAP_SYMBOL;
      return 0;
    case ITEM_KIND_BUILDING: return kFacingTeamSymbol | F_NAME;
    case ITEM_KIND_OBJECT:
      if (type == 4015) return kFacingTeamSymbol | F_NAME;
      if (In(type, {4035, 4036, 4043, 4044, 4136, 4137}) || Between(type, 4128, 4130))
        return F_HEADING | F_PITCH | F_TEAM;
      if (Between(type, 4047, 4049) || In(type, {4126, 4127}))
        return kFacingTeamSymbol | F_WAYPOINT_LIST | F_NUMBER | B_BLIND;
      return kFacingTeamSymbol;
    default: return F_ALL;
  }
}

void EnableFields(PLAT_WINDOW dlg, uint64_t enabled) {
  for (const FIELD_CONTROLS& f : kFieldControls)
    for (int id : f.ids)
      if (id) plat_EnableItem(dlg, id, (enabled & f.field) ? 1 : 0);
  for (const AI_BOX& b : kAiBoxes) plat_EnableItem(dlg, b.id, (enabled & b.field) ? 1 : 0);
}

// ---- the NPC weapon list, in list order (not by number) ----

struct WEAPON_ENTRY {
  const char* key;  // section "Weapons"
  int number;       // the stored weapon_type
};

constexpr WEAPON_ENTRY kWeapons[] = {
    {"NONE", 0},
    {"PSG1S", 2},
    {"BL50", 3},
    {"SA80_SEMI", 4},
    {"SA80_AUTO", 5},
    {"AK47_SEMI", 6},
    {"AK47_AUTO", 7},
    {"AK74U_SEMI", 8},
    {"AK74U_AUTO", 9},
    {"M4CARBGL_SEMI", 13},
    {"M4CARBGL_BURST", 14},
    {"M4CARBGL_GREN", 15},
    {"M4SOPMODS_SEMI", 19},
    {"M4SOPMODS_BURST", 20},
    {"M4SOPMODS_AUTO", 21},
    {"M16_SEMI", 22},
    {"M16_BURST", 23},
    {"M16_GREN", 24},
    {"SAW_SEMI", 25},
    {"SAW_AUTO", 26},
    {"OICW_SEMI", 27},
    {"OICW_BURST", 28},
    {"OICW_GREN", 29},
    {"C8A1_SEMI", 30},
    {"C8A1_BURST", 31},
    {"C8A1_AUTO", 32},
    {"AWSNIPER", 33},
    {"MP5_SEMI", 34},
    {"MP5_BURST", 35},
    {"MP5_AUTO", 36},
    {"MP5SD6_SEMI", 37},
    {"MP5SD6_BURST", 38},
    {"MP5SD6_AUTO", 39},
    {"F89STEYR_SEMI", 40},
    {"F89STEYR_BURST", 41},
    {"F89STEYR_AUTO", 42},
    {"F88STEYR_SEMI", 43},
    {"F88STEYR_BURST", 44},
    {"F88STEYR_AUTO", 45},
    {"M24SNIPER_BOLT", 46},
    {"M40SNIPER_BOLT", 47},
    {"M60E3_AUTO", 49},
    {"FNMAG_AUTO", 72},
    {"MK23_SEMI", 50},
    {"MK23S_SEMI", 51},
    {"GLOCK_SEMI", 52},
    {"MK3_SEMI", 53},
    {"P226_SEMI", 54},
    {"AT4", 56},
    {"KNIFE", 57},
    {"GRENADE", 58},
    {"CGRENADE", 59},
    {"SLAM", 60},
    {"CLAYMORE", 61},
    {"BINOC", 62},
    {"MG_HEAVY", 63},
    {"MG_LIGHT", 64},
    {"KVEST", 65},
    {"LASER", 67},
    {"DETONATOR", 68},
    {"MEDKIT", 69},
    {"DAMMO", 70},
    {"UAV", 71},
};

// ---- captions ----

// Section "Dialog Message".
constexpr DLG_CAPTION kCaptions[] = {
    {1207, "LAYER"},        {1222, "SUBTYPE"},
    {1219, "POSITION"},     {1216, "X_COORD"},
    {1217, "Y_COORD"},      {1218, "Z_COORD"},
    {1001, "FACING"},       {1209, "HEADING"},
    {1208, "PITCH"},        {1220, "MAP_SYMBOL"},
    {1221, "REMOVE_IF"},    {ITEMATTR_ID_LESS_THAN, "LESS_THAN"},
    {1223, "PLAYERS"},      {ITEMATTR_ID_MORE_THAN, "MORE_THAN"},
    {1224, "PLAYERS"},      {ITEMATTR_ID_MULTIPLAYER, "MULTIPLAYER"},
    {1225, "AI_VARIABLES"}, {1215, "GROUP"},
    {1005, "TEAM"},         {1011, "NAME"},
    {1212, "FOV"},          {1213, "WEAPON_ACCURACY"},
    {1214, "PERCEPTION"},   {1012, "NPC_WEAPON"},
    {1226, "WAYPOINTS"},    {1227, "LIST"},
    {1000, "NUMBER"},       {1211, "NAME"},
    {1210, "DISTANCE"},     {1003, "AI_ATTRIBUTES"},
    {PLAT_ID_OK, "OK"},     {PLAT_ID_CANCEL, "CANCEL"},
};

// Keys of the kind caption (section "Item Type"), by kind 1 ... 6.
constexpr const char* kKindKeys[] = {nullptr,       "TYPE_VECHILE", "TYPE_DECORATION",
                                     "TYPE_PERSON", "TYPE_MARKER",  "TYPE_BUILDING",
                                     "TYPE_OBJECT"};

// ---- reading and showing numbers ----

int32_t ReadInt(PLAT_WINDOW dlg, int id) { return dlg_ReadInt(dlg, id, kEditChars); }

// The text as an unsigned number, as the C library reads one: a leading minus wraps around,
// so "-1" reads as a very large number (and is then held at the field's limit).
uint64_t ReadUnsigned(PLAT_WINDOW dlg, int id) {
  char buf[kEditChars + 1];
  plat_GetItemText(dlg, id, buf, sizeof buf);
  char* end = nullptr;
  unsigned long long v = std::strtoull(buf, &end, 10);
  if (end == buf) return 0;
  return v;
}

// The text as a real of single precision; 0 when it is not a number.
float ReadReal(PLAT_WINDOW dlg, int id) {
  char buf[kEditChars + 1];
  plat_GetItemText(dlg, id, buf, sizeof buf);
  const char* end = nullptr;
  double v = fmt_ReadReal(buf, &end);
  if (end == buf) return 0.0f;
  return static_cast<float>(v);
}

// A real truncated toward zero; values beyond the 32-bit range are held at its ends and a
// value that is not a number gives 0, so no entry makes an undefined conversion.
int32_t TruncateReal(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// metres * 256 + fraction in 32 bits (an entry far outside the world wraps like the field).
int32_t WholeAndFraction(int32_t whole, int32_t fraction) {
  return static_cast<int32_t>(static_cast<uint32_t>(whole) * 256u +
                              static_cast<uint32_t>(fraction));
}

void ShowSplit(PLAT_WINDOW dlg, int whole_id, int fraction_id, int32_t v) {
  dlg_SetInt(dlg, whole_id, v >> 8);
  dlg_SetInt(dlg, fraction_id, v & 255);
}

// The selector's stored value in *value; false when it has no entries (a list whose texts are
// missing is never written back).
bool SelectorValue(PLAT_WINDOW dlg, int id, int* value) {
  if (plat_SelectorCount(dlg, id) <= 0) return false;
  *value = plat_SelectorValue(dlg, id);
  return true;
}

// ---- the lists ----

void AddNumbered(PLAT_WINDOW dlg, int id, int n, const char* description) {
  plat_SelectorAdd(dlg, id, dlg_NumberedLine(n, description).c_str(), n);
}

// Entries "PREFIX000", "PREFIX001" ... of a wpn.bin section, up to the first missing key.
void AddWpnNames(PLAT_WINDOW dlg, int id, const char* section, const char* key_format) {
  const TEXT_TABLE* wpn = text_Table(TEXT_WPN);
  for (int n = 0; n < kWpnKeys; ++n) {
    char key[48];
    fmt_Format(key, key_format, {n});
    const TEXT_ENTRY* e = table_Find(wpn, section, key);
    if (!e) break;
    plat_SelectorAdd(dlg, id, e->text, n);
  }
}

bool TypeListed(const ITEM_DEF& d, int kind) {
  if (editors_Options().show_all) return true;
  return d.kind == kind && !(d.attrib & ITEM_ATTR_NOTOOL);
}

void FillTypes(PLAT_WINDOW dlg, const MIS_ITEM& copy) {
  plat_SelectorClear(dlg, ITEMATTR_ID_TYPE);
  std::span<const ITEM_DEF> all = items_All();
  for (size_t i = 0; i < all.size(); ++i)
    if (TypeListed(all[i], copy.kind))
      plat_SelectorAdd(dlg, ITEMATTR_ID_TYPE, all[i].name, static_cast<int>(i));
  // The entry whose text is the catalogue name of the item's type. A type the list leaves out
  // (another kind, "NoTool", or missing from the catalogue) gets an entry of its own, so the box
  // always shows the item's type: its catalogue name, or its type id when it has none.
  const ITEM_DEF* own = items_GetById(copy.type_id);
  int pick = -1;
  if (own) {
    for (size_t i = 0; i < all.size(); ++i) {
      if (!TypeListed(all[i], copy.kind) || !str_EqualNoCase(all[i].name, own->name)) continue;
      if (pick < 0 || &all[i] == own) pick = static_cast<int>(i);
    }
  }
  if (pick >= 0) {
    plat_SelectorSelectValue(dlg, ITEMATTR_ID_TYPE, pick);
    return;
  }
  char text[kEntryText];
  if (own)
    str_Copy(text, own->name);
  else
    fmt_Format(text, "%i", {copy.type_id});
  int entry = plat_SelectorAdd(dlg, ITEMATTR_ID_TYPE, text, kOwnTypeEntry);
  plat_SelectorSetIndex(dlg, ITEMATTR_ID_TYPE, entry);
}

void FillLists(PLAT_WINDOW dlg, const MISSION& page, const MIS_ITEM& copy) {
  const char* none = text_Get("Med Resources", "NONE");

  plat_SelectorClear(dlg, ITEMATTR_ID_LAYER);
  for (int n = 0; n < MIS_MAX_LAYERS; ++n)
    plat_SelectorAdd(dlg, ITEMATTR_ID_LAYER,
                     dlg_LayerLine(n + 1, page.layers[n].description).c_str(), n);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_LAYER, copy.layer);

  static constexpr const char* kSymbols[] = {"CIRCLE", "FILLEDCIRCLE", "DIAMOND", "CROSS",
                                             "PERSON", "BOX",          "CIRCLEX", "TRIANGLE"};
  plat_SelectorClear(dlg, ITEMATTR_ID_MAP_SYMBOL);
  plat_SelectorAdd(dlg, ITEMATTR_ID_MAP_SYMBOL, none, 0);
  for (int i = 0; i < static_cast<int>(std::size(kSymbols)); ++i)
    plat_SelectorAdd(dlg, ITEMATTR_ID_MAP_SYMBOL, text_Get("Map Symbols", kSymbols[i]), i + 1);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_MAP_SYMBOL, copy.map_symbol);

  FillTypes(dlg, copy);

  plat_SelectorClear(dlg, ITEMATTR_ID_GROUP);
  plat_SelectorAdd(dlg, ITEMATTR_ID_GROUP, none, 0);
  for (int n = 1; n < MIS_MAX_GROUPS; ++n)
    AddNumbered(dlg, ITEMATTR_ID_GROUP, n, page.groups[n].description);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_GROUP, copy.group_id);

  plat_SelectorClear(dlg, ITEMATTR_ID_WAYPOINT_LIST);
  plat_SelectorAdd(dlg, ITEMATTR_ID_WAYPOINT_LIST, none, 0);
  for (int n = 1; n < MIS_MAX_WAYPOINTS; ++n)
    AddNumbered(dlg, ITEMATTR_ID_WAYPOINT_LIST, n, page.waypoints[n].description);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_WAYPOINT_LIST, copy.waypoint_id);

  static constexpr const char* kTeams[] = {"NEUTRALTEAM", "GOODTEAM", "EVILTEAM", "YELLOWTEAM",
                                           "VIOLETTEAM"};
  plat_SelectorClear(dlg, ITEMATTR_ID_TEAM);
  for (int t = 0; t < static_cast<int>(std::size(kTeams)); ++t)
    plat_SelectorAdd(dlg, ITEMATTR_ID_TEAM, text_Get("Teams", kTeams[t]), t);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_TEAM, copy.team);

  static constexpr const char* kAlert[] = {"GREEN", "YELLOW", "RED"};
  plat_SelectorClear(dlg, ITEMATTR_ID_ALERT_STATE);
  for (int s = 0; s < static_cast<int>(std::size(kAlert)); ++s)
    plat_SelectorAdd(dlg, ITEMATTR_ID_ALERT_STATE, text_Get("Colors", kAlert[s]), s);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_ALERT_STATE, copy.alert_state);

  plat_SelectorClear(dlg, ITEMATTR_ID_NPC_WEAPON);
  for (const WEAPON_ENTRY& w : kWeapons)
    plat_SelectorAdd(dlg, ITEMATTR_ID_NPC_WEAPON, text_Get("Weapons", w.key), w.number);
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_NPC_WEAPON, copy.weapon_type);

  plat_SelectorClear(dlg, ITEMATTR_ID_WAYPOINT_NAME);
  AddWpnNames(dlg, ITEMATTR_ID_WAYPOINT_NAME, "WPNames", "STRWPNAME%03i");
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_WAYPOINT_NAME, copy.ttoolindex);

  plat_SelectorClear(dlg, ITEMATTR_ID_NAME);
  AddWpnNames(dlg, ITEMATTR_ID_NAME, "PeopleNames", "STRNAME%03i");
  plat_SelectorSelectValue(dlg, ITEMATTR_ID_NAME, copy.name_index);
}

// ---- the dialog ----

// The selectors whose shown value OK compares with what is selected then.
constexpr int kValueSelectors[] = {
    ITEMATTR_ID_LAYER, ITEMATTR_ID_MAP_SYMBOL, ITEMATTR_ID_WAYPOINT_LIST,
    ITEMATTR_ID_GROUP, ITEMATTR_ID_TEAM,       ITEMATTR_ID_ALERT_STATE,
    ITEMATTR_ID_NAME,  ITEMATTR_ID_NPC_WEAPON, ITEMATTR_ID_WAYPOINT_NAME,
};
constexpr int kValueSelectorCount = static_cast<int>(std::size(kValueSelectors));

struct ITEMATTR_DIALOG {
  MISSION* page = nullptr;                // read here; written only by the change OK makes
  MIS_ITEM copy{};                        // the representative as it was when the dialog opened
  int representative = -1;                // its index in the page
  int type_pick = -1;                     // catalogue index of the type last chosen in the type box
  int shown[kValueSelectorCount] = {};    // the value each of kValueSelectors showed at opening
  bool chosen[kValueSelectorCount] = {};  // the user chose an entry of kValueSelectors[k]
};

// The position of id in kValueSelectors; -1 when it is not one of them.
int ValueSelector(int id) {
  for (int k = 0; k < kValueSelectorCount; ++k)
    if (kValueSelectors[k] == id) return k;
  return -1;
}

bool AbsoluteHeight() { return (view_State().flags & VIEW_ABSOLUTE_HEIGHT) != 0; }

void OpenDialog(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  const MISSION& page = *d.page;
  plat_SetWindowText(dlg, text_Get(kMsg, "ITEMATTRIB"));
  dlg_SetTexts(dlg, kMsg, kCaptions);
  dlg_SetText(dlg, ITEMATTR_ID_ABSOLUTE_HEIGHT, "Med Window Text", "ABSOLUTE_HEIGHT");
  for (const AI_BOX& b : kAiBoxes)
    if (b.key) dlg_SetText(dlg, b.id, kMsg, b.key);

  d.representative = page.selected[page.selected_count - 1];
  d.copy = page.items[d.representative];
  d.type_pick = d.copy.def_index;
  const MIS_ITEM& c = d.copy;

  itemattr_EnableControls(dlg, page, -1);
  FillLists(dlg, page, c);
  for (int k = 0; k < kValueSelectorCount; ++k)
    d.shown[k] = plat_SelectorValue(dlg, kValueSelectors[k]);

  if (c.kind >= 1 && c.kind <= 6)
    dlg_SetText(dlg, ITEMATTR_ID_KIND, "Item Type", kKindKeys[c.kind]);
  for (int k = 0; k < 4; ++k) plat_CheckItem(dlg, ITEMATTR_ID_GOAL_1 + k, c.wpgoal[k] != 0);
  char text[kEntryText];
  fmt_Format(text, text_Get("Items", "SSN"), {c.id});
  plat_SetItemText(dlg, ITEMATTR_ID_SSN, text);

  ShowSplit(dlg, ITEMATTR_ID_X, ITEMATTR_ID_X_FRACTION, c.position.x);
  ShowSplit(dlg, ITEMATTR_ID_Y, ITEMATTR_ID_Y_FRACTION, c.position.y);
  int32_t z = c.position.z;
  plat_CheckItem(dlg, ITEMATTR_ID_ABSOLUTE_HEIGHT, AbsoluteHeight() ? 1 : 0);
  if (AbsoluteHeight()) z += view_GroundHeight(page, c.position.x, c.position.y);
  ShowSplit(dlg, ITEMATTR_ID_Z, ITEMATTR_ID_Z_FRACTION, z);

  dlg_SetInt(dlg, ITEMATTR_ID_HEADING, c.facing);
  dlg_SetInt(dlg, ITEMATTR_ID_PITCH, c.pitch);
  dlg_SetInt(dlg, ITEMATTR_ID_WPNUMBER, c.wpnumber);
  dlg_SetInt(dlg, ITEMATTR_ID_NOLESSTHAN, c.nolessthan);
  dlg_SetInt(dlg, ITEMATTR_ID_NOMORETHAN, c.nomorethan);
  dlg_SetInt(dlg, ITEMATTR_ID_FOV, c.fov);
  dlg_SetInt(dlg, ITEMATTR_ID_WACCURACY, c.waccuracy);
  dlg_SetInt(dlg, ITEMATTR_ID_GRENADES, c.grenades);
  dlg_SetInt(dlg, ITEMATTR_ID_PERCEPTION, c.perception);
  dlg_SetInt(dlg, ITEMATTR_ID_OBLIQUENESS, c.obliqueness);
  dlg_SetInt(dlg, ITEMATTR_ID_EDIST_MIN, c.edistances[0]);
  dlg_SetInt(dlg, ITEMATTR_ID_EDIST_MAX, c.edistances[1]);
  dlg_SetInt(dlg, ITEMATTR_ID_WPDISTANCE, c.wpdistance);
  dlg_SetInt(dlg, ITEMATTR_ID_MOVETIMER, c.movetimer);
  dlg_SetInt(dlg, ITEMATTR_ID_CROUCHTIMER, c.crouchtimer);
  dlg_SetInt(dlg, ITEMATTR_ID_ATTENTION, c.attention);
  dlg_SetInt(dlg, ITEMATTR_ID_ADVANCETIMER, c.advancetimer);
  for (const BIT_BOX& b : kRemoveIfBoxes)
    plat_CheckItem(dlg, b.id, (c.bmsi_attributes & b.bit) ? 1 : 0);
  for (const AI_BOX& b : kAiBoxes) plat_CheckItem(dlg, b.id, (c.bmsi_attributes & b.bit) ? 1 : 0);
  dlg_SetInt(dlg, ITEMATTR_ID_BLINK_GROUP_A, static_cast<uint8_t>(c.blink_group_a));
  dlg_SetInt(dlg, ITEMATTR_ID_BLINK_GROUP_B, static_cast<uint8_t>(c.blink_group_b));
  plat_CheckItem(dlg, ITEMATTR_ID_BLINK_PARENT_A, c.blink_parent_a & 1);
  plat_CheckItem(dlg, ITEMATTR_ID_BLINK_PARENT_B, c.blink_parent_b & 1);
}

// A new choice in the type box: only the working copy's type changes until OK. The entry of a
// type the list leaves out stands for the representative's own type.
void TypeChanged(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  if (plat_SelectorIndex(dlg, ITEMATTR_ID_TYPE) < 0) return;
  if (plat_SelectorValue(dlg, ITEMATTR_ID_TYPE) == kOwnTypeEntry) {
    const MIS_ITEM& rep = d.page->items[d.representative];
    d.copy.type_id = rep.type_id;
    d.copy.def_index = rep.def_index;
    d.type_pick = rep.def_index;
    itemattr_EnableControls(dlg, *d.page, d.copy.type_id);
    return;
  }
  const ITEM_DEF* chosen = items_Get(plat_SelectorValue(dlg, ITEMATTR_ID_TYPE));
  if (!chosen) return;
  d.type_pick = items_FindByName(chosen->name);
  const ITEM_DEF* found = items_Get(d.type_pick);
  if (!found) return;
  d.copy.type_id = found->id;
  d.copy.def_index = items_IndexById(found->id);
  itemattr_EnableControls(dlg, *d.page, d.copy.type_id);
}

// The absolute height box: the z boxes switch between height above the ground and height
// above zero at the representative's place.
void AbsoluteClicked(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  MAP_VIEW& v = view_State();
  int32_t g = view_GroundHeight(*d.page, d.copy.position.x, d.copy.position.y);
  int32_t f = ReadInt(dlg, ITEMATTR_ID_Z_FRACTION);
  int32_t r = WholeAndFraction(ReadInt(dlg, ITEMATTR_ID_Z), f);
  bool checked = plat_IsItemChecked(dlg, ITEMATTR_ID_ABSOLUTE_HEIGHT) != 0;
  if (checked && !(v.flags & VIEW_ABSOLUTE_HEIGHT)) {
    v.flags |= VIEW_ABSOLUTE_HEIGHT;
    dlg_SetInt(dlg, ITEMATTR_ID_Z, static_cast<int32_t>(static_cast<uint32_t>(r) + g) >> 8);
    dlg_SetInt(dlg, ITEMATTR_ID_Z_FRACTION, (static_cast<uint32_t>(f) + g) & 255);
  } else if (!checked && (v.flags & VIEW_ABSOLUTE_HEIGHT)) {
    v.flags &= ~static_cast<uint32_t>(VIEW_ABSOLUTE_HEIGHT);
    dlg_SetInt(dlg, ITEMATTR_ID_Z, static_cast<int32_t>(static_cast<uint32_t>(r) - g) >> 8);
    dlg_SetInt(dlg, ITEMATTR_ID_Z_FRACTION, (static_cast<uint32_t>(f) - g) & 255);
  }
  panes_InvalidateItem();
}

void ErrorBox(PLAT_WINDOW dlg, const char* key, int limit, const char* caption_key) {
  char text[512];
  fmt_Format(text, text_Get(kMsg, key), {limit});
  plat_MessageBox(dlg, text, text_Get(kMsg, caption_key), PLAT_MB_OK | PLAT_MB_ICONERROR);
}

// ---- what OK writes ----
// OK gathers the fields whose controls differ from the copy into a change, and the mission
// layer writes them into every selected item.

// Takes value for field (its mask bit) when it differs from the copy's field.
template <typename T, typename V>
void TakeField(ITEMATTR_CHANGE& change, const MIS_ITEM& copy, uint64_t bit, T MIS_ITEM::*field,
               V value) {
  if (static_cast<int64_t>(value) == static_cast<int64_t>(copy.*field)) return;
  change.after.*field = static_cast<T>(value);
  change.fields |= bit;
}

// Takes the selected value when the user chose an entry, whatever its value, or when it differs
// from the one shown at opening. A value that no entry carries shows as the first entry;
// leaving the box alone keeps it, choosing that first entry writes it.
void TakeSelector(PLAT_WINDOW dlg, const ITEMATTR_DIALOG& d, ITEMATTR_CHANGE& change, int id,
                  uint64_t bit, int MIS_ITEM::*field) {
  int v = 0;
  if (!SelectorValue(dlg, id, &v)) return;
  int k = ValueSelector(id);
  if (d.chosen[k]) {
    change.after.*field = v;
    change.fields |= bit;
    return;
  }
  if (d.shown[k] == v) return;
  TakeField(change, d.copy, bit, field, v);
}

// Takes the AI attribute or remove-if bit when its box differs from the copy.
void TakeAttributeBit(PLAT_WINDOW dlg, const MIS_ITEM& copy, ITEMATTR_CHANGE& change, int id,
                      int bit) {
  bool box = plat_IsItemChecked(dlg, id) != 0;
  if (box == ((copy.bmsi_attributes & bit) != 0)) return;
  change.attribute_bits |= bit;
  if (box)
    change.after.bmsi_attributes |= bit;
  else
    change.after.bmsi_attributes &= ~bit;
}

// Takes a blink parent box (the flag's lowest bit) when it differs from the copy.
void TakeParentFlag(PLAT_WINDOW dlg, const MIS_ITEM& copy, ITEMATTR_CHANGE& change, int id,
                    uint64_t bit, int8_t MIS_ITEM::*field) {
  bool box = plat_IsItemChecked(dlg, id) != 0;
  if (box == ((copy.*field & 1) != 0)) return;
  change.after.*field = box ? 1 : 0;
  change.fields |= bit;
}

// The type (the copy's, which the type box sets) goes to the items when it is another type than
// the representative's.
void TakeType(const ITEMATTR_DIALOG& d, ITEMATTR_CHANGE& change) {
  if (d.page->items[d.representative].type_id == d.copy.type_id) return;
  change.type_pick = d.type_pick;
  change.fields |= ITEMATTR_FIELD_TYPE;
}

void TakePosition(PLAT_WINDOW dlg, const ITEMATTR_DIALOG& d, ITEMATTR_CHANGE& change) {
  const MIS_ITEM& c = d.copy;
  int32_t x = WholeAndFraction(ReadInt(dlg, ITEMATTR_ID_X), ReadInt(dlg, ITEMATTR_ID_X_FRACTION));
  int32_t y = WholeAndFraction(ReadInt(dlg, ITEMATTR_ID_Y), ReadInt(dlg, ITEMATTR_ID_Y_FRACTION));
  int32_t z = WholeAndFraction(ReadInt(dlg, ITEMATTR_ID_Z), ReadInt(dlg, ITEMATTR_ID_Z_FRACTION));
  change.after.position = {x, y, z};
  if (x != c.position.x) change.fields |= ITEMATTR_FIELD_X;
  if (y != c.position.y) change.fields |= ITEMATTR_FIELD_Y;
  if (!AbsoluteHeight()) {
    if (z != c.position.z) change.fields |= ITEMATTR_FIELD_Z;
    return;
  }
  // An absolute entry: each item gets the height above its own ground at its new place. It is
  // a change when the representative's height above the ground at (x, y) differs.
  int32_t rep_z = static_cast<int32_t>(static_cast<uint32_t>(z) -
                                       static_cast<uint32_t>(view_GroundHeight(*d.page, x, y)));
  if (rep_z != c.position.z) change.fields |= ITEMATTR_FIELD_Z_ABSOLUTE;
}

void PressOk(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  const MIS_ITEM& c = d.copy;
  ITEMATTR_CHANGE change{};
  change.after = c;
  change.type_pick = -1;

  TakeType(d, change);

  TakeSelector(dlg, d, change, ITEMATTR_ID_LAYER, ITEMATTR_FIELD_LAYER, &MIS_ITEM::layer);
  TakeSelector(dlg, d, change, ITEMATTR_ID_MAP_SYMBOL, ITEMATTR_FIELD_MAP_SYMBOL,
               &MIS_ITEM::map_symbol);
  TakeSelector(dlg, d, change, ITEMATTR_ID_WAYPOINT_LIST, ITEMATTR_FIELD_WAYPOINT_LIST,
               &MIS_ITEM::waypoint_id);
  TakeSelector(dlg, d, change, ITEMATTR_ID_GROUP, ITEMATTR_FIELD_GROUP, &MIS_ITEM::group_id);

  for (int k = 0; k < 4; ++k) {
    bool box = plat_IsItemChecked(dlg, ITEMATTR_ID_GOAL_1 + k) != 0;
    if (box == (c.wpgoal[k] != 0)) continue;
    change.after.wpgoal[k] = box ? 1 : 0;
    change.fields |= ITEMATTR_FIELD_GOAL_1 << k;
  }

  TakeSelector(dlg, d, change, ITEMATTR_ID_TEAM, ITEMATTR_FIELD_TEAM, &MIS_ITEM::team);
  TakeSelector(dlg, d, change, ITEMATTR_ID_ALERT_STATE, ITEMATTR_FIELD_ALERT_STATE,
               &MIS_ITEM::alert_state);
  TakeSelector(dlg, d, change, ITEMATTR_ID_NPC_WEAPON, ITEMATTR_FIELD_NPC_WEAPON,
               &MIS_ITEM::weapon_type);

  uint64_t grenades = ReadUnsigned(dlg, ITEMATTR_ID_GRENADES);
  if (grenades > ITEMATTR_MAX_GRENADES) grenades = ITEMATTR_MAX_GRENADES;
  TakeField(change, c, ITEMATTR_FIELD_GRENADES, &MIS_ITEM::grenades, static_cast<int>(grenades));

  TakePosition(dlg, d, change);

  TakeField(change, c, ITEMATTR_FIELD_FACING, &MIS_ITEM::facing, ReadInt(dlg, ITEMATTR_ID_HEADING));
  TakeField(change, c, ITEMATTR_FIELD_PITCH, &MIS_ITEM::pitch, ReadInt(dlg, ITEMATTR_ID_PITCH));

  int32_t number = ReadInt(dlg, ITEMATTR_ID_WPNUMBER);
  if (c.type_id == ITEM_TYPE_WAYPOINT_MARKER && number >= ITEMATTR_WAYPOINT_NUMBERS)
    ErrorBox(dlg, "TOO_MANY_WAYPOINTS", ITEMATTR_WAYPOINT_NUMBERS, "MAX_NUM_WAYPOINTS");
  else if (c.type_id == ITEM_TYPE_AREA_TRIGGER_MARKER && number >= ITEMATTR_AREA_TRIGGER_NUMBERS)
    ErrorBox(dlg, "TOO_MANY_AREA_TRIGGERS", ITEMATTR_AREA_TRIGGER_NUMBERS - 1,
             "MAX_NUM_AREA_TRIGGERS");
  else
    TakeField(change, c, ITEMATTR_FIELD_WPNUMBER, &MIS_ITEM::wpnumber, number);

  TakeField(change, c, ITEMATTR_FIELD_NOLESSTHAN, &MIS_ITEM::nolessthan,
            ReadInt(dlg, ITEMATTR_ID_NOLESSTHAN));
  TakeField(change, c, ITEMATTR_FIELD_NOMORETHAN, &MIS_ITEM::nomorethan,
            ReadInt(dlg, ITEMATTR_ID_NOMORETHAN));

  int32_t fov = ReadInt(dlg, ITEMATTR_ID_FOV);
  if (fov < 0) fov = 0;
  if (fov > ITEMATTR_MAX_FOV) fov = ITEMATTR_MAX_FOV;
  TakeField(change, c, ITEMATTR_FIELD_FOV, &MIS_ITEM::fov, fov);

  // Percentages are typed as reals: a changed real is stored truncated toward zero.
  for (auto [id, bit, field] :
       {std::tuple{ITEMATTR_ID_WACCURACY, ITEMATTR_FIELD_WACCURACY, &MIS_ITEM::waccuracy},
        std::tuple{ITEMATTR_ID_PERCEPTION, ITEMATTR_FIELD_PERCEPTION, &MIS_ITEM::perception}}) {
    float v = ReadReal(dlg, id);
    if (v == static_cast<float>(c.*field)) continue;
    change.after.*field = TruncateReal(v);
    change.fields |= bit;
  }

  TakeSelector(dlg, d, change, ITEMATTR_ID_NAME, ITEMATTR_FIELD_NAME, &MIS_ITEM::name_index);
  TakeField(change, c, ITEMATTR_FIELD_OBLIQUENESS, &MIS_ITEM::obliqueness,
            ReadInt(dlg, ITEMATTR_ID_OBLIQUENESS));

  int32_t emin = ReadInt(dlg, ITEMATTR_ID_EDIST_MIN);
  if (emin != c.edistances[0]) {
    change.after.edistances[0] = emin;
    change.fields |= ITEMATTR_FIELD_EDIST_MIN;
  }
  int32_t emax = ReadInt(dlg, ITEMATTR_ID_EDIST_MAX);
  if (emax != c.edistances[1]) {
    change.after.edistances[1] = emax;
    change.fields |= ITEMATTR_FIELD_EDIST_MAX;
  }
  TakeField(change, c, ITEMATTR_FIELD_WPDISTANCE, &MIS_ITEM::wpdistance,
            ReadInt(dlg, ITEMATTR_ID_WPDISTANCE));
  TakeSelector(dlg, d, change, ITEMATTR_ID_WAYPOINT_NAME, ITEMATTR_FIELD_WAYPOINT_NAME,
               &MIS_ITEM::ttoolindex);

  // The move timer keeps the remainder by 256 (sign of the dividend: -300 gives -44).
  TakeField(change, c, ITEMATTR_FIELD_MOVETIMER, &MIS_ITEM::movetimer,
            TruncateReal(ReadReal(dlg, ITEMATTR_ID_MOVETIMER)) % 256);
  TakeField(change, c, ITEMATTR_FIELD_CROUCHTIMER, &MIS_ITEM::crouchtimer,
            TruncateReal(ReadReal(dlg, ITEMATTR_ID_CROUCHTIMER)));
  TakeField(change, c, ITEMATTR_FIELD_ATTENTION, &MIS_ITEM::attention,
            TruncateReal(ReadReal(dlg, ITEMATTR_ID_ATTENTION)));
  TakeField(change, c, ITEMATTR_FIELD_ADVANCETIMER, &MIS_ITEM::advancetimer,
            TruncateReal(ReadReal(dlg, ITEMATTR_ID_ADVANCETIMER)));

  for (const BIT_BOX& b : kRemoveIfBoxes) TakeAttributeBit(dlg, c, change, b.id, b.bit);
  for (const AI_BOX& b : kAiBoxes) TakeAttributeBit(dlg, c, change, b.id, b.bit);

  for (auto [id, bit, field] : {std::tuple{ITEMATTR_ID_BLINK_GROUP_A, ITEMATTR_FIELD_BLINK_GROUP_A,
                                           &MIS_ITEM::blink_group_a},
                                std::tuple{ITEMATTR_ID_BLINK_GROUP_B, ITEMATTR_FIELD_BLINK_GROUP_B,
                                           &MIS_ITEM::blink_group_b}}) {
    uint64_t v = ReadUnsigned(dlg, id);
    if (v > ITEMATTR_MAX_BLINK_GROUP) v = ITEMATTR_MAX_BLINK_GROUP;
    TakeField(change, c, bit, field, static_cast<int>(v));
  }
  TakeParentFlag(dlg, c, change, ITEMATTR_ID_BLINK_PARENT_A, ITEMATTR_FIELD_BLINK_PARENT_A,
                 &MIS_ITEM::blink_parent_a);
  TakeParentFlag(dlg, c, change, ITEMATTR_ID_BLINK_PARENT_B, ITEMATTR_FIELD_BLINK_PARENT_B,
                 &MIS_ITEM::blink_parent_b);

  itemattr_Apply(*d.page, change, view_GroundHeight);
  if ((change.fields & ITEMATTR_FIELD_TYPE) && plat_MainWindow())
    plat_InvalidateWindow(plat_MainWindow(), 1);
  plat_EndDialog(dlg, PLAT_IDOK);
}

intptr_t ItemAttrProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  ITEMATTR_DIALOG& d = *static_cast<ITEMATTR_DIALOG*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: OpenDialog(dlg, d); return 1;
    case PLAT_MSG_COMMAND:
      switch (a) {
        case ITEMATTR_ID_TYPE:
          if (b == PLAT_NOTIFY_SELCHANGE) TypeChanged(dlg, d);
          return 1;
        case ITEMATTR_ID_ABSOLUTE_HEIGHT: AbsoluteClicked(dlg, d); return 1;
        case PLAT_ID_OK: PressOk(dlg, d); return 1;
        case PLAT_ID_CANCEL: plat_EndDialog(dlg, PLAT_IDCANCEL); return 1;
        default: {
          int k = ValueSelector(static_cast<int>(a));
          if (k < 0 || b != PLAT_NOTIFY_SELCHANGE) return 0;
          d.chosen[k] = true;
          return 1;
        }
      }
    default: return 0;
  }
}

}  // namespace

void itemattr_EnableControls(PLAT_WINDOW dialog, const MISSION& page, int type_override) {
  uint64_t enabled = F_ALL;
  for (int i = 0; i < page.selected_count; ++i) {
    int index = page.selected[i];
    if (index < 0 || index >= page.item_count) continue;
    const MIS_ITEM& it = page.items[index];
    enabled &= FieldsUsed(it.kind, type_override == -1 ? it.type_id : type_override);
  }
  EnableFields(dialog, enabled);
}

int itemattr_Run(PLAT_WINDOW owner, MISSION& page) {
  if (page.selected_count <= 0) return PLAT_IDCANCEL;
  int anchor = page.selected[page.selected_count - 1];
  if (anchor < 0 || anchor >= page.item_count) return PLAT_IDCANCEL;
  ITEMATTR_DIALOG d;
  d.page = &page;
  return plat_DialogBox(owner, "ITEMATTRIBUTES", ItemAttrProc, &d);
}
