// itemattrdlg.cpp -- the item attributes editor (ITEMATTRIBUTES) on the page's selection.
//
// The dialog shows one item, the representative (the last selected one), from a working copy
// taken when it opens. On OK the fields whose controls differ from the copy make one change,
// which the mission layer writes into every selected item; fields the user left alone keep each
// item's own value, so a multi-item edit never flattens values the user did not touch. The
// kind-dependent controls are enabled only when every selected item uses them.
#include "editors/itemattrdlg.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>

#include "editors/dlgtext.h"
#include "editors/options.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/panes.h"
#include "mapview/view.h"
#include "mission/itemattr.h"
#include "mission/mission.h"
#include "mission/weapons.h"

namespace {

constexpr const char* kMsg = "Dialog Message";
constexpr int kEditChars = 32;     // characters of an edit text read as a number
constexpr int kEntryText = 288;    // one selector entry ("%2i - %s" of a 256-byte description)
constexpr int kWpnKeys = 1000;     // keys "...000" ... "...999" of a wpn.bin name list
constexpr int kOwnTypeEntry = -1;  // value of the type box entry of a type the list leaves out

// ---- the field table ----
// One row per control that edits a field of the item: how it shows and reads the value, the
// labels enabled and disabled with it, the limit of a typed value, and the field. The table
// drives opening (fill), enabling by the kinds of the selected items (which fields each kind uses
// is the mission layer's, itemattr_Uses) and OK (take). The type box and the position boxes have
// handlers of their own.

// How a row's control shows and reads its value.
enum FIELD_INPUT : int {
  INPUT_INT,            // edit of a whole number
  INPUT_COUNT,          // edit of an unsigned number (a leading minus wraps around)
  INPUT_BLINK_GROUP,    // INPUT_COUNT shown as a byte and held at ITEMATTR_MAX_BLINK_GROUP
  INPUT_PERCENT,        // edit of a real, stored truncated; changed when the real differs
  INPUT_TIMER,          // edit of a real, truncated, then compared
  INPUT_MOVE_TIMER,     // INPUT_TIMER keeping the remainder by 256 (-300 gives -44)
  INPUT_MARKER_NUMBER,  // INPUT_INT refused with a box beyond the numbers markers may take
  INPUT_SELECTOR,       // selector of stored values
  INPUT_CHECK,          // check box of a 0 / 1 value (a flag, a blink parent's bit 0, a bit
                        // of bmsi_attributes)
};

struct FIELD_ROW {
  int id;         // the control
  int labels[2];  // enabled with it; the first names it in a range error; 0: none
  FIELD_INPUT input;
  const char* field;  // its row of the mission layer's field table (itemattr_FieldByName)
};

// The rows with a limit are tested in this order on OK; the first that fails is named.
constexpr FIELD_ROW kFields[] = {
    {ITEMATTR_ID_LAYER, {}, INPUT_SELECTOR, "layer"},
    {ITEMATTR_ID_GROUP, {}, INPUT_SELECTOR, "group_id"},
    {ITEMATTR_ID_HEADING, {1209}, INPUT_INT, "facing"},
    {ITEMATTR_ID_PITCH, {1208}, INPUT_INT, "pitch"},
    {ITEMATTR_ID_MAP_SYMBOL, {1220}, INPUT_SELECTOR, "map_symbol"},
    {ITEMATTR_ID_TEAM, {1005}, INPUT_SELECTOR, "team"},
    {ITEMATTR_ID_NAME, {1011}, INPUT_SELECTOR, "name_index"},
    {ITEMATTR_ID_FOV, {1212}, INPUT_INT, "fov"},
    {ITEMATTR_ID_WACCURACY, {1213}, INPUT_PERCENT, "waccuracy"},
    {ITEMATTR_ID_PERCEPTION, {1214}, INPUT_PERCENT, "perception"},
    {ITEMATTR_ID_WAYPOINT_LIST, {1227}, INPUT_SELECTOR, "waypoint_id"},
    {ITEMATTR_ID_WPNUMBER, {1000}, INPUT_MARKER_NUMBER, "wpnumber"},
    {ITEMATTR_ID_WAYPOINT_NAME, {1211}, INPUT_SELECTOR, "ttoolindex"},
    {ITEMATTR_ID_GOAL_1, {1266}, INPUT_CHECK, "wpgoal0"},
    {ITEMATTR_ID_GOAL_1 + 1, {}, INPUT_CHECK, "wpgoal1"},
    {ITEMATTR_ID_GOAL_1 + 2, {}, INPUT_CHECK, "wpgoal2"},
    {ITEMATTR_ID_GOAL_1 + 3, {}, INPUT_CHECK, "wpgoal3"},
    {ITEMATTR_ID_MOVETIMER, {1267}, INPUT_MOVE_TIMER, "movetimer"},
    {ITEMATTR_ID_CROUCHTIMER, {1268}, INPUT_TIMER, "crouchtimer"},
    {ITEMATTR_ID_ATTENTION, {1269}, INPUT_TIMER, "attention"},
    {ITEMATTR_ID_ADVANCETIMER, {1270}, INPUT_TIMER, "advancetimer"},
    {ITEMATTR_ID_LESS_THAN, {1221}, INPUT_CHECK, "remove_less_than"},
    {ITEMATTR_ID_NOLESSTHAN, {1223}, INPUT_INT, "nolessthan"},
    {ITEMATTR_ID_MORE_THAN, {}, INPUT_CHECK, "remove_more_than"},
    {ITEMATTR_ID_NOMORETHAN, {1224}, INPUT_INT, "nomorethan"},
    {ITEMATTR_ID_MULTIPLAYER, {}, INPUT_CHECK, "remove_multiplayer"},
    {ITEMATTR_ID_NPC_WEAPON, {1012}, INPUT_SELECTOR, "weapon_type"},
    {ITEMATTR_ID_OBLIQUENESS, {1261}, INPUT_INT, "obliqueness"},
    {ITEMATTR_ID_GRENADES, {1262}, INPUT_COUNT, "grenades"},
    {ITEMATTR_ID_WPDISTANCE, {1210}, INPUT_INT, "wpdistance"},
    {ITEMATTR_ID_EDIST_MIN, {1263, 1264}, INPUT_INT, "edistances_min"},
    {ITEMATTR_ID_EDIST_MAX, {1265}, INPUT_INT, "edistances_max"},
    {ITEMATTR_ID_ALERT_STATE, {1260}, INPUT_SELECTOR, "alert_state"},
    {ITEMATTR_ID_BLINK_GROUP_A, {}, INPUT_BLINK_GROUP, "blink_group_a"},
    {ITEMATTR_ID_BLINK_GROUP_B, {}, INPUT_BLINK_GROUP, "blink_group_b"},
    {ITEMATTR_ID_BLINK_PARENT_A, {}, INPUT_CHECK, "blink_parent_a"},
    {ITEMATTR_ID_BLINK_PARENT_B, {}, INPUT_CHECK, "blink_parent_b"},
    // the AI attribute boxes
    {4025, {}, INPUT_CHECK, "blind"},
    {4026, {}, INPUT_CHECK, "guarding"},
    {4027, {}, INPUT_CHECK, "break_left"},
    {4028, {}, INPUT_CHECK, "break_right"},
    {4034, {}, INPUT_CHECK, "standing"},
    {4035, {}, INPUT_CHECK, "prone"},
    {4046, {}, INPUT_CHECK, "silent"},
    {4047, {}, INPUT_CHECK, "berserk"},
    {4048, {}, INPUT_CHECK, "ladders"},
    {4049, {}, INPUT_CHECK, "no_water"},
    {4033, {}, INPUT_CHECK, "ignore_gunshots"},
    {4051, {}, INPUT_CHECK, "rolls_over"},
    {4052, {}, INPUT_CHECK, "coward"},
    {4053, {}, INPUT_CHECK, "hovering"},
    {4036, {}, INPUT_CHECK, "ignore_yells"},
    {4054, {}, INPUT_CHECK, "ignore_footsteps"},
    {4055, {}, INPUT_CHECK, "deaf"},
};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

// The mission layer's row of kFields[k] (every name of kFields is one of its rows).
const ITEMATTR_FIELD_DEF& Def(int k) {
  static const std::array<const ITEMATTR_FIELD_DEF*, kFieldCount> defs = [] {
    std::array<const ITEMATTR_FIELD_DEF*, kFieldCount> d{};
    for (int i = 0; i < kFieldCount; ++i) d[i] = itemattr_FieldByName(kFields[i].field);
    return d;
  }();
  return *defs[k];
}

void EnableFields(PLAT_WINDOW dlg, const ITEMATTR_USE& use) {
  for (int k = 0; k < kFieldCount; ++k) {
    if (!itemattr_KindDependent(Def(k))) continue;
    int on = itemattr_UsesField(use, Def(k)) ? 1 : 0;
    plat_EnableItem(dlg, kFields[k].id, on);
    for (int label : kFields[k].labels)
      if (label) plat_EnableItem(dlg, label, on);
  }
}

// ---- captions ----

// Section "Dialog Message".
constexpr DLG_CAPTION kCaptions[] = {
    {1207, "LAYER"},
    {1222, "SUBTYPE"},
    {1219, "POSITION"},
    {1216, "X_COORD"},
    {1217, "Y_COORD"},
    {1218, "Z_COORD"},
    {1001, "FACING"},
    {1209, "HEADING"},
    {1208, "PITCH"},
    {1220, "MAP_SYMBOL"},
    {1221, "REMOVE_IF"},
    {ITEMATTR_ID_LESS_THAN, "LESS_THAN"},
    {1223, "PLAYERS"},
    {ITEMATTR_ID_MORE_THAN, "MORE_THAN"},
    {1224, "PLAYERS"},
    {ITEMATTR_ID_MULTIPLAYER, "MULTIPLAYER"},
    {1225, "AI_VARIABLES"},
    {1215, "GROUP"},
    {1005, "TEAM"},
    {1011, "NAME"},
    {1212, "FOV"},
    {1213, "WEAPON_ACCURACY"},
    {1214, "PERCEPTION"},
    {1012, "NPC_WEAPON"},
    {1226, "WAYPOINTS"},
    {1227, "LIST"},
    {1000, "NUMBER"},
    {1211, "NAME"},
    {1210, "DISTANCE"},
    {1003, "AI_ATTRIBUTES"},
    {PLAT_ID_OK, "OK"},
    {PLAT_ID_CANCEL, "CANCEL"},
    // the AI attribute boxes (4047 and 4048 keep the template's texts)
    {4025, "BLIND"},
    {4026, "GUARDING"},
    {4027, "BREAK_LEFT"},
    {4028, "BREAK_RIGHT"},
    {4034, "STANDING"},
    {4035, "PRONE"},
    {4046, "SILENT"},
    {4049, "NO_WATER"},
    {4033, "IGNORE_GUNSHOTS"},
    {4051, "ROLLS_OVER"},
    {4052, "COWARD"},
    {4053, "HOVERING"},
    {4036, "IGNORE_YELLS"},
    {4054, "IGNORE_FOOTSTEPS"},
    {4055, "DEAF"},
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

// The entries of the selectors (the field table selects each one's value).
void FillLists(PLAT_WINDOW dlg, const MISSION& page, const MIS_ITEM& copy) {
  const char* none = text_Get("Med Resources", "NONE");

  plat_SelectorClear(dlg, ITEMATTR_ID_LAYER);
  for (int n = 0; n < MIS_MAX_LAYERS; ++n)
    plat_SelectorAdd(dlg, ITEMATTR_ID_LAYER,
                     dlg_LayerLine(n + 1, page.layers[n].description).c_str(), n);

  static constexpr const char* kSymbols[] = {"CIRCLE", "FILLEDCIRCLE", "DIAMOND", "CROSS",
                                             "PERSON", "BOX",          "CIRCLEX", "TRIANGLE"};
  plat_SelectorClear(dlg, ITEMATTR_ID_MAP_SYMBOL);
  plat_SelectorAdd(dlg, ITEMATTR_ID_MAP_SYMBOL, none, 0);
  for (int i = 0; i < static_cast<int>(std::size(kSymbols)); ++i)
    plat_SelectorAdd(dlg, ITEMATTR_ID_MAP_SYMBOL, text_Get("Map Symbols", kSymbols[i]), i + 1);

  FillTypes(dlg, copy);

  plat_SelectorClear(dlg, ITEMATTR_ID_GROUP);
  plat_SelectorAdd(dlg, ITEMATTR_ID_GROUP, none, 0);
  for (int n = 1; n < MIS_MAX_GROUPS; ++n)
    AddNumbered(dlg, ITEMATTR_ID_GROUP, n, page.groups[n].description);

  plat_SelectorClear(dlg, ITEMATTR_ID_WAYPOINT_LIST);
  plat_SelectorAdd(dlg, ITEMATTR_ID_WAYPOINT_LIST, none, 0);
  for (int n = 1; n < MIS_MAX_WAYPOINTS; ++n)
    AddNumbered(dlg, ITEMATTR_ID_WAYPOINT_LIST, n, page.waypoints[n].description);

  static constexpr const char* kTeams[] = {"NEUTRALTEAM", "GOODTEAM", "EVILTEAM", "YELLOWTEAM",
                                           "VIOLETTEAM"};
  plat_SelectorClear(dlg, ITEMATTR_ID_TEAM);
  for (int t = 0; t < static_cast<int>(std::size(kTeams)); ++t)
    plat_SelectorAdd(dlg, ITEMATTR_ID_TEAM, text_Get("Teams", kTeams[t]), t);

  static constexpr const char* kAlert[] = {"GREEN", "YELLOW", "RED"};
  plat_SelectorClear(dlg, ITEMATTR_ID_ALERT_STATE);
  for (int s = 0; s < static_cast<int>(std::size(kAlert)); ++s)
    plat_SelectorAdd(dlg, ITEMATTR_ID_ALERT_STATE, text_Get("Colors", kAlert[s]), s);

  plat_SelectorClear(dlg, ITEMATTR_ID_NPC_WEAPON);
  for (const WEAPON_CHOICE& w : WEAPONS_NPC)
    plat_SelectorAdd(dlg, ITEMATTR_ID_NPC_WEAPON, text_Get("Weapons", w.key), w.value);

  plat_SelectorClear(dlg, ITEMATTR_ID_WAYPOINT_NAME);
  AddWpnNames(dlg, ITEMATTR_ID_WAYPOINT_NAME, "WPNames", "STRWPNAME%03i");

  plat_SelectorClear(dlg, ITEMATTR_ID_NAME);
  AddWpnNames(dlg, ITEMATTR_ID_NAME, "PeopleNames", "STRNAME%03i");
}

// ---- the dialog ----

struct ITEMATTR_DIALOG {
  PAGE_REF page;        // read here; written only by the change OK makes
  MIS_ITEM copy{};                // the representative as it was when the dialog opened
  int representative = -1;        // its index in the page
  int type_pick = -1;             // catalogue index of the type last chosen in the type box
  int shown[kFieldCount] = {};    // the value each selector of kFields showed at opening
  bool chosen[kFieldCount] = {};  // the user chose an entry of the selector kFields[k]
};

// The row of the selector id in kFields; -1 when it is none.
int ValueSelector(int id) {
  for (int k = 0; k < kFieldCount; ++k)
    if (kFields[k].input == INPUT_SELECTOR && kFields[k].id == id) return k;
  return -1;
}

bool AbsoluteHeight() { return (view_State().flags & VIEW_ABSOLUTE_HEIGHT) != 0; }

// Shows row k's field of the copy in its control.
void FillField(PLAT_WINDOW dlg, int k, const MIS_ITEM& copy) {
  const FIELD_ROW& f = kFields[k];
  const int64_t v = Def(k).get(copy);
  switch (f.input) {
    case INPUT_SELECTOR: plat_SelectorSelectValue(dlg, f.id, static_cast<int>(v)); return;
    case INPUT_CHECK: plat_CheckItem(dlg, f.id, v != 0); return;
    case INPUT_BLINK_GROUP: dlg_SetInt(dlg, f.id, static_cast<uint8_t>(v)); return;
    default: dlg_SetInt(dlg, f.id, static_cast<int32_t>(v)); return;
  }
}

void OpenDialog(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  const MISSION& page = d.page;
  plat_SetWindowText(dlg, text_Get(kMsg, "ITEMATTRIB"));
  dlg_SetTexts(dlg, kMsg, kCaptions);
  dlg_SetText(dlg, ITEMATTR_ID_ABSOLUTE_HEIGHT, "Med Window Text", "ABSOLUTE_HEIGHT");

  d.representative = page.selected[page.selected_count - 1];
  d.copy = page.items[d.representative];
  d.type_pick = d.copy.def_index;
  const MIS_ITEM& c = d.copy;

  itemattrdlg_EnableControls(dlg, page, -1);
  FillLists(dlg, page, c);
  for (int k = 0; k < kFieldCount; ++k) {
    FillField(dlg, k, c);
    if (kFields[k].input == INPUT_SELECTOR) d.shown[k] = plat_SelectorValue(dlg, kFields[k].id);
  }

  if (c.kind >= 1 && c.kind <= 6)
    dlg_SetText(dlg, ITEMATTR_ID_KIND, "Item Type", kKindKeys[c.kind]);
  char text[kEntryText];
  fmt_Format(text, text_Get("Items", "SSN"), {c.id});
  plat_SetItemText(dlg, ITEMATTR_ID_SSN, text);

  ShowSplit(dlg, ITEMATTR_ID_X, ITEMATTR_ID_X_FRACTION, c.position.x);
  ShowSplit(dlg, ITEMATTR_ID_Y, ITEMATTR_ID_Y_FRACTION, c.position.y);
  int32_t z = c.position.z;
  plat_CheckItem(dlg, ITEMATTR_ID_ABSOLUTE_HEIGHT, AbsoluteHeight() ? 1 : 0);
  if (AbsoluteHeight()) z += view_GroundHeight(page, c.position.x, c.position.y);
  ShowSplit(dlg, ITEMATTR_ID_Z, ITEMATTR_ID_Z_FRACTION, z);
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
    itemattrdlg_EnableControls(dlg, d.page, d.copy.type_id);
    return;
  }
  const ITEM_DEF* chosen = items_Get(plat_SelectorValue(dlg, ITEMATTR_ID_TYPE));
  if (!chosen) return;
  d.type_pick = items_FindByName(chosen->name);
  const ITEM_DEF* found = items_Get(d.type_pick);
  if (!found) return;
  d.copy.type_id = found->id;
  d.copy.def_index = items_IndexById(found->id);
  itemattrdlg_EnableControls(dlg, d.page, d.copy.type_id);
}

// The absolute height box: the z boxes switch between height above the ground and height
// above zero at the representative's place.
void AbsoluteClicked(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  MAP_VIEW& v = view_State();
  int32_t g = view_GroundHeight(d.page, d.copy.position.x, d.copy.position.y);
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

// Takes value for row k's field (its mask bit) when it differs from the copy's field.
void TakeValue(ITEMATTR_CHANGE& change, const MIS_ITEM& copy, int k, int64_t value) {
  const ITEMATTR_FIELD_DEF& def = Def(k);
  if (value == def.get(copy)) return;
  def.set(change.after, value);
  change.fields |= def.field;
}

// Takes the selected value when the user chose an entry, whatever its value, or when it differs
// from the one shown at opening. A value that no entry carries shows as the first entry;
// leaving the box alone keeps it, choosing that first entry writes it.
void TakeSelector(PLAT_WINDOW dlg, const ITEMATTR_DIALOG& d, ITEMATTR_CHANGE& change, int k) {
  int v = 0;
  if (!SelectorValue(dlg, kFields[k].id, &v)) return;
  if (d.chosen[k]) {
    Def(k).set(change.after, v);
    change.fields |= Def(k).field;
    return;
  }
  if (d.shown[k] == v) return;
  TakeValue(change, d.copy, k, v);
}

// Takes a check box (a flag, a blink parent's bit 0, an AI attribute or remove-if bit) when it
// differs from the copy.
void TakeCheck(PLAT_WINDOW dlg, const MIS_ITEM& copy, ITEMATTR_CHANGE& change, int k) {
  const ITEMATTR_FIELD_DEF& def = Def(k);
  bool box = plat_IsItemChecked(dlg, kFields[k].id) != 0;
  if (box == (def.get(copy) != 0)) return;
  def.set(change.after, box ? 1 : 0);
  change.fields |= def.field;
  change.attribute_bits |= def.attribute;
}

// Takes the number of a marker, unless a waypoint or area trigger marker would get a number
// beyond those its kind may take (an error box says so, and the number stays).
void TakeMarkerNumber(PLAT_WINDOW dlg, const MIS_ITEM& copy, ITEMATTR_CHANGE& change, int k) {
  int32_t number = ReadInt(dlg, kFields[k].id);
  if (number <= itemattr_FieldMax(Def(k), copy.type_id))
    TakeValue(change, copy, k, number);
  else if (copy.type_id == ITEM_TYPE_WAYPOINT_MARKER)
    ErrorBox(dlg, "TOO_MANY_WAYPOINTS", ITEMATTR_WAYPOINT_NUMBERS, "MAX_NUM_WAYPOINTS");
  else
    ErrorBox(dlg, "TOO_MANY_AREA_TRIGGERS", ITEMATTR_AREA_TRIGGER_NUMBERS - 1,
             "MAX_NUM_AREA_TRIGGERS");
}

// Takes row k's field when its control differs from the copy.
void TakeField(PLAT_WINDOW dlg, const ITEMATTR_DIALOG& d, ITEMATTR_CHANGE& change, int k) {
  const FIELD_ROW& f = kFields[k];
  const ITEMATTR_FIELD_DEF& def = Def(k);
  const MIS_ITEM& c = d.copy;
  switch (f.input) {
    case INPUT_INT: TakeValue(change, c, k, ReadInt(dlg, f.id)); return;
    case INPUT_COUNT: TakeValue(change, c, k, static_cast<int>(ReadUnsigned(dlg, f.id))); return;
    case INPUT_BLINK_GROUP: {
      uint64_t v = ReadUnsigned(dlg, f.id);
      if (v > static_cast<uint64_t>(def.max)) v = static_cast<uint64_t>(def.max);
      TakeValue(change, c, k, static_cast<int>(v));
      return;
    }
    case INPUT_PERCENT: {
      float v = ReadReal(dlg, f.id);
      if (v == static_cast<float>(def.get(c))) return;
      def.set(change.after, TruncateReal(v));
      change.fields |= def.field;
      return;
    }
    case INPUT_TIMER: TakeValue(change, c, k, TruncateReal(ReadReal(dlg, f.id))); return;
    case INPUT_MOVE_TIMER:
      TakeValue(change, c, k, TruncateReal(ReadReal(dlg, f.id)) % (def.max + 1));
      return;
    case INPUT_MARKER_NUMBER: TakeMarkerNumber(dlg, c, change, k); return;
    case INPUT_SELECTOR: TakeSelector(dlg, d, change, k); return;
    case INPUT_CHECK: TakeCheck(dlg, c, change, k); return;
  }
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
                                       static_cast<uint32_t>(view_GroundHeight(d.page, x, y)));
  if (rep_z != c.position.z) change.fields |= ITEMATTR_FIELD_Z_ABSOLUTE;
}

// False, after the error box of dlg_CheckRange, when a field with a limit that the user changed
// holds a value outside it. A value left as it was shown is not tested: OK keeps it.
bool TypedValuesFit(PLAT_WINDOW dlg, const MIS_ITEM& copy) {
  for (int k = 0; k < kFieldCount; ++k) {
    const FIELD_ROW& f = kFields[k];
    const ITEMATTR_FIELD_DEF& def = Def(k);
    if (def.check != ITEMATTR_CHECK_RANGE) continue;
    const int64_t v = f.input == INPUT_COUNT ? static_cast<int64_t>(ReadUnsigned(dlg, f.id))
                                             : static_cast<int64_t>(ReadInt(dlg, f.id));
    if (v == def.get(copy)) continue;
    if (!dlg_CheckRange(dlg, f.id, f.labels[0], v, def.min, def.max)) return false;
  }
  return true;
}

void PressOk(PLAT_WINDOW dlg, ITEMATTR_DIALOG& d) {
  if (!TypedValuesFit(dlg, d.copy)) return;
  ITEMATTR_CHANGE change{};
  change.after = d.copy;
  change.type_pick = -1;
  TakeType(d, change);
  TakePosition(dlg, d, change);
  for (int k = 0; k < kFieldCount; ++k) TakeField(dlg, d, change, k);
  itemattr_Apply(d.page, change, view_GroundHeight);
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

void itemattrdlg_EnableControls(PLAT_WINDOW dialog, const MISSION& page, int type_override) {
  EnableFields(dialog, itemattr_SelectionUses(page, type_override));
}

int itemattr_Run(PLAT_WINDOW owner, PAGE_REF page) {
  if (page->selected_count <= 0) return PLAT_IDCANCEL;
  int anchor = page->selected[page->selected_count - 1];
  if (anchor < 0 || anchor >= page->item_count) return PLAT_IDCANCEL;
  ITEMATTR_DIALOG d;
  d.page = page;
  return plat_DialogBox(owner, "ITEMATTRIBUTES", ItemAttrProc, &d);
}
