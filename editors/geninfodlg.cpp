// geninfodlg.cpp -- the general information editor (GENERALINFO) of the page.
//
// The dialog keeps no copy of the mission: opening loads the controls from page->info, OK gathers
// them over a copy of the page's general information and hands it to info_Apply, which stores it
// as one step and reloads the terrain when another .trn file was chosen. Texts are taken back
// only when they differ from what the edit showed, so a name longer than the edit holds survives
// opening and OK. Selectors store numbers: the weather entry carries its
// weather number and each terrain entry the index of its file name in the dialog's list.
// Nothing the dialog does not show is lost: visible_if bits 0 and 31 stay, an equipment box
// left as it was keeps every player class's own loadout, and a selector whose stored value no
// entry carries (item colour 5, weather 3, a sun or teammate missing from the lists) shows no
// entry and keeps the value unless the user chooses one, so OK without a change is no step.
// The sub goal boxes start with a "none" entry (MIS_SUBGOAL_NONE).
#include "editors/geninfodlg.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "editors/dlgtext.h"
#include "editors/status.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/sun.h"
#include "mission/info.h"
#include "mission/mission.h"
#include "mission/weapons.h"

namespace {

constexpr const char* kSection = "Dialog Message";
constexpr int kNumberChars = 15;  // characters read from a number edit

// ==== tables of the controls ====

constexpr DLG_CAPTION kCaptions[] = {
    {1182, "MISSION_NAME"},
    {1183, "MISSION_DESIGNER"},
    {1184, "MISSION_TERRAIN"},
    {1000, "ITEM_COLORS"},
    {1004, "DIALOG_FILE"},
    {1011, "MISSION_FILE"},
    {1189, "EQUIPMENT"},
    {1250, "CLASS"},
    {1188, "PRIMARY"},
    {1190, "SECONDARY"},
    {1191, "SIDEARM"},
    {1195, "EXPLOSIVES"},
    {1192, "AUXILIARY"},
    {1193, "TEAMMATE_PRIMARY"},
    {1194, "TEAMMATE_SECONDARY"},
    {1003, "MAP_TYPES"},
    {GENINFO_ID_COOPERATIVE, "COOPERATIVE"},
    {GENINFO_ID_DEATHMATCH, "DEATHMATCH"},
    {GENINFO_ID_TEAM_DEATHMATCH, "TEAM_DEATHMATCH"},
    {GENINFO_ID_KING_OF_THE_HILL, "KING_OF_THE_HILL"},
    {GENINFO_ID_TEAM_KING_OF_THE_HILL, "TEAM_KING_OF_THE_HILL"},
    {GENINFO_ID_CAPTURE_THE_FLAG, "CAPTURE_THE_FLAG"},
    {GENINFO_ID_ATTACK_AND_DEFEND, "ATTACK_AND_DEFEND"},
    {GENINFO_ID_SEARCH_AND_DESTROY, "SEARCH_AND_DESTROY"},
    {GENINFO_ID_FLAGBALL, "FLAGBALL"},
    {1187, "TERRAIN_OVERRIDES"},
    {GENINFO_ID_WATER_OVERRIDE, "WATER_LEVEL"},
    {GENINFO_ID_FOG_LEVEL_OVERRIDE, "FOG_LEVEL"},
    {GENINFO_ID_FOG_COLOR_OVERRIDE, "FOG_COLOR"},
    {1201, "SKY_SETTINGS"},
    {GENINFO_ID_WEATHER_OVERRIDE, "WEATHER"},
    {1200, "SUN"},
    {GENINFO_ID_NIGHT, "NIGHT"},
    {1185, "WIN_CONDITION"},
    {1186, "LOSE_CONDITION"},
    {1006, "MISC"},
    {1009, "FIRE_MISSIONS_AVAILABLE"},
    {1170, "VISIBLE_CAMP_VARS"},
    {1232, "WIND"},
    {1233, "SPEED_KPH"},
    {1234, "DIRECTION"},
    {PLAT_ID_CANCEL, "CANCEL"},
    {PLAT_ID_OK, "OK"},
};

// Check boxes that show one bit of attrib each; OK sets or clears exactly these bits.
struct ATTRIB_BOX {
  int id;
  uint32_t bit;
};

constexpr ATTRIB_BOX kAttribBoxes[] = {
    {GENINFO_ID_COOPERATIVE, MIS_ATTR_MAP_COOPERATIVE},
    {GENINFO_ID_DEATHMATCH, MIS_ATTR_MAP_DEATHMATCH},
    {GENINFO_ID_TEAM_DEATHMATCH, MIS_ATTR_MAP_TEAM_DEATHMATCH},
    {GENINFO_ID_KING_OF_THE_HILL, MIS_ATTR_MAP_KING_OF_THE_HILL},
    {GENINFO_ID_TEAM_KING_OF_THE_HILL, MIS_ATTR_MAP_TEAM_KING_OF_THE_HILL},
    {GENINFO_ID_CAPTURE_THE_FLAG, MIS_ATTR_MAP_CAPTURE_THE_FLAG},
    {GENINFO_ID_ATTACK_AND_DEFEND, MIS_ATTR_MAP_ATTACK_DEFEND},
    {GENINFO_ID_SEARCH_AND_DESTROY, MIS_ATTR_MAP_SEARCH_AND_DESTROY},
    {GENINFO_ID_FLAGBALL, MIS_ATTR_MAP_FLAGBALL},
    {GENINFO_ID_NIGHT, MIS_ATTR_NIGHT},
    {GENINFO_ID_NO_SHADOWS, MIS_ATTR_NO_SHADOWS},
    {GENINFO_ID_WATER_OVERRIDE, MIS_ATTR_WATER_LEVEL},
    {GENINFO_ID_FOG_LEVEL_OVERRIDE, MIS_ATTR_FOG_LEVEL},
    {GENINFO_ID_FOG_COLOR_OVERRIDE, MIS_ATTR_FOG_COLOR},
    {GENINFO_ID_NO_VOXELS, MIS_ATTR_NO_VOXELS},
    {GENINFO_ID_WEATHER_OVERRIDE, MIS_ATTR_WEATHER},
};

// One entry of a fixed list: its key in the text table and the number it stores.
using LIST_ENTRY = WEAPON_CHOICE;

constexpr LIST_ENTRY kTeammates[] = {
    {"NONE", 0}, {"SFOD_VANTAR", 1}, {"GREEN_BERET", 2}, {"SEAL_6", 4}, {"CIA", 5},   {"SAS", 3},
    {"SASR", 6}, {"JTF_2", 7},       {"RANGER", 8},      {"MARINE", 9}, {"CSAR", 10},
};

constexpr const char* kItemColors[] = {"GREEN", "BROWN", "WHITE", "ALPHA"};
constexpr const char* kWeather[] = {"NICE_DAY", "RAIN", "SNOW"};

// ==== the dialog's state ====

// The selectors whose stored value is kept unless the user chooses an entry.
constexpr int kKeptSelectors[] = {
    GENINFO_ID_ITEM_COLORS,       GENINFO_ID_WEATHER,           GENINFO_ID_SUN,
    GENINFO_ID_TEAMMATE_PRIMARY,  GENINFO_ID_TEAMMATE_SECONDARY, GENINFO_ID_WIN_FIRST,
    GENINFO_ID_WIN_FIRST + 1,     GENINFO_ID_WIN_FIRST + 2,     GENINFO_ID_WIN_FIRST + 3,
    GENINFO_ID_LOSE_FIRST,        GENINFO_ID_LOSE_FIRST + 1,    GENINFO_ID_LOSE_FIRST + 2,
    GENINFO_ID_LOSE_FIRST + 3,
};
constexpr int kKeptSelectorCount = static_cast<int>(std::size(kKeptSelectors));

int KeptSelector(int id) {
  for (int k = 0; k < kKeptSelectorCount; ++k)
    if (kKeptSelectors[k] == id) return k;
  return -1;
}

constexpr int kEquipmentBoxes = 5;  // primary, secondary, sidearm, explosives, auxiliary

// What one opening of the dialog keeps besides the controls.
struct GENINFO_STATE {
  PAGE_REF page;
  std::vector<std::string> terrains;  // the listed file names; entry values index this
  std::string shown_name, shown_designer, shown_cnv, shown_tt;
  std::string shown_fog_level, shown_wind_speed;  // kept as stored unless changed
  int shown_equipment[kEquipmentBoxes];  // the value each equipment box showed (kEquipment order)
  int shown_index[kKeptSelectorCount];   // the entry each kept selector showed (kKeptSelectors)
  bool chosen[kKeptSelectorCount];       // the user chose an entry in it
};

// The player class the equipment boxes show; kept across openings. The class box is never
// filled, so it stays 0.
int g_player_class = 0;

// The five player equipment boxes and the loadout array (one entry per class) each edits.
struct EQUIPMENT_BOX {
  int id;
  std::span<const LIST_ENTRY> entries;
  int (MIS_INFO::*loadout)[MIS_LOADOUT_CLASSES];
};

constexpr EQUIPMENT_BOX kEquipment[] = {
    {GENINFO_ID_PRIMARY, WEAPONS_PRIMARY, &MIS_INFO::loadout_primary},
    {GENINFO_ID_SECONDARY, WEAPONS_SECONDARY, &MIS_INFO::loadout_secondary},
    {GENINFO_ID_SIDEARM, WEAPONS_SIDEARM, &MIS_INFO::loadout_sidearm},
    {GENINFO_ID_EXPLOSIVES, WEAPONS_EXPLOSIVES, &MIS_INFO::loadout_explosives},
    {GENINFO_ID_AUXILIARY, WEAPONS_AUXILIARY, &MIS_INFO::loadout_auxiliary},
};
static_assert(std::size(kEquipment) == kEquipmentBoxes);

// ==== helpers ====

void FillList(PLAT_WINDOW dlg, int id, const char* section, std::span<const LIST_ENTRY> entries) {
  plat_SelectorClear(dlg, id);
  for (const LIST_ENTRY& e : entries) plat_SelectorAdd(dlg, id, text_Get(section, e.key), e.value);
}

// The stored value of the selected entry; -1 when no entry is selected.
int SelectedValue(PLAT_WINDOW dlg, int id) {
  return plat_SelectorIndex(dlg, id) < 0 ? -1 : plat_SelectorValue(dlg, id);
}

// Selects the entry that carries value; no entry when none does.
void SelectValueOrNothing(PLAT_WINDOW dlg, int id, int value) {
  plat_SelectorSelectValue(dlg, id, value);
  if (plat_SelectorValue(dlg, id) != value) plat_SelectorSetIndex(dlg, id, -1);
}

// The value of a kept selector (kKeptSelectors): the chosen entry's when the user chose one or
// the selection moved, else the stored value, which the selector may not be able to show.
template <typename T>
void TakeKept(PLAT_WINDOW dlg, const GENINFO_STATE& st, int id, T& field) {
  const int k = KeptSelector(id);
  if (!st.chosen[k] && plat_SelectorIndex(dlg, id) == st.shown_index[k]) return;
  field = static_cast<T>(SelectedValue(dlg, id));
}

// Shows text in an edit of at most max_chars characters and returns what the edit now holds.
std::string ShowText(PLAT_WINDOW dlg, int id, const char* text, int max_chars) {
  plat_SetEditLimit(dlg, id, max_chars);
  return dlg_ShowText(dlg, id, text, max_chars);
}

// The unsigned decimal number at the start of the edit's text (leading blanks allowed); 0 when
// the text does not begin with a digit or the number does not fit 32 bits. The bits are kept,
// so a value shown with "%u" reads back as itself.
uint32_t ReadUnsigned(PLAT_WINDOW dlg, int id) {
  char buf[kNumberChars + 1] = {};
  plat_GetItemText(dlg, id, buf, sizeof buf);
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p < '0' || *p > '9') return 0;
  uint64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    if (v > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(v);
}

void SetUnsigned(PLAT_WINDOW dlg, int id, uint32_t value) {
  char buf[16];
  fmt_Format(buf, "%u", {value});
  plat_SetItemText(dlg, id, buf);
}

// Fills box id with the "none" entry (MIS_SUBGOAL_NONE) and the texts of keys prefix000,
// prefix001 ... of a wpn.bin section, up to the first missing key, each carrying its number.
void FillConditions(PLAT_WINDOW dlg, int id, const char* section, const char* key_format) {
  plat_SelectorClear(dlg, id);
  plat_SelectorAdd(dlg, id, text_Get("Med Resources", "NONE"), MIS_SUBGOAL_NONE);
  const TEXT_TABLE* wpn = text_Table(TEXT_WPN);
  for (int n = 0;; ++n) {
    char key[32];
    fmt_Format(key, key_format, {n});
    const TEXT_ENTRY* e = table_Find(wpn, section, key);
    if (!e) break;
    plat_SelectorAdd(dlg, id, e->text, n);
  }
}

// ==== opening ====

void FillTerrains(PLAT_WINDOW dlg, GENINFO_STATE& st) {
  plat_SelectorClear(dlg, GENINFO_ID_TERRAIN);
  st.terrains.clear();
  for (const std::string& name : file_ListFiles("*.trn")) {
    // A name that does not fit the terrain field could only be stored cut short, naming a
    // file that does not exist; such files are not offered.
    if (name.size() >= static_cast<size_t>(MIS_FILE_NAME_SIZE)) continue;
    st.terrains.push_back(name);
    plat_SelectorAdd(dlg, GENINFO_ID_TERRAIN, name.c_str(),
                     static_cast<int>(st.terrains.size()) - 1);
  }
  plat_SelectorSetIndex(dlg, GENINFO_ID_TERRAIN, -1);
  for (size_t i = 0; i < st.terrains.size(); ++i)
    if (str_EqualNoCase(st.terrains[i].c_str(), st.page->info.terrain)) {
      plat_SelectorSelectValue(dlg, GENINFO_ID_TERRAIN, static_cast<int>(i));
      break;
    }
}

void OnInit(PLAT_WINDOW dlg, GENINFO_STATE& st) {
  const MISSION& page = st.page;
  const MIS_INFO& info = page.info;

  dlg_SetCaption(dlg, kSection, "GENERAL_INFORMATION");
  dlg_SetTexts(dlg, kSection, kCaptions);

  st.shown_name = ShowText(dlg, GENINFO_ID_NAME, info.name, GENINFO_TEXT_CHARS);
  st.shown_designer = ShowText(dlg, GENINFO_ID_DESIGNER, info.designer, GENINFO_TEXT_CHARS);
  st.shown_cnv = ShowText(dlg, GENINFO_ID_CNV_FILE, info.cnv_file, GENINFO_FILE_CHARS);
  st.shown_tt = ShowText(dlg, GENINFO_ID_TT_FILE, info.tt_file, GENINFO_FILE_CHARS);

  FillTerrains(dlg, st);

  for (int k = 0; k < MIS_SUBGOALS; ++k) {
    FillConditions(dlg, GENINFO_ID_WIN_FIRST + k, "WinConditions", "STRWINCOND%0.3i");
    FillConditions(dlg, GENINFO_ID_LOSE_FIRST + k, "LoseConditions", "STRLOSECOND%0.3i");
    SelectValueOrNothing(dlg, GENINFO_ID_WIN_FIRST + k, page.subgoals_win[k]);
    SelectValueOrNothing(dlg, GENINFO_ID_LOSE_FIRST + k, page.subgoals_lose[k]);
  }

  plat_SelectorClear(dlg, GENINFO_ID_ITEM_COLORS);
  for (int i = 0; i < static_cast<int>(std::size(kItemColors)); ++i)
    plat_SelectorAdd(dlg, GENINFO_ID_ITEM_COLORS, text_Get("Colors", kItemColors[i]), i);
  SelectValueOrNothing(dlg, GENINFO_ID_ITEM_COLORS, info.terrain_color);

  dlg_SetInt(dlg, GENINFO_ID_ARTY, info.arty);
  for (int n = 1; n <= GENINFO_CAMP_VARS; ++n)
    plat_CheckItem(dlg, GENINFO_ID_CAMP_VAR_BASE + n, (info.visible_if >> n) & 1u);

  for (const ATTRIB_BOX& b : kAttribBoxes) plat_CheckItem(dlg, b.id, (info.attrib & b.bit) != 0);
  dlg_SetInt(dlg, GENINFO_ID_WATER_LEVEL, info.water_level);
  dlg_SetInt(dlg, GENINFO_ID_FOG_LEVEL, info.fog_level);
  dlg_SetInt(dlg, GENINFO_ID_FOG_RED, static_cast<int32_t>((info.fog_color >> 16) & 0xFF));
  dlg_SetInt(dlg, GENINFO_ID_FOG_GREEN, static_cast<int32_t>((info.fog_color >> 8) & 0xFF));
  dlg_SetInt(dlg, GENINFO_ID_FOG_BLUE, static_cast<int32_t>(info.fog_color & 0xFF));

  plat_SelectorClear(dlg, GENINFO_ID_WEATHER);
  for (int i = 0; i < static_cast<int>(std::size(kWeather)); ++i)
    plat_SelectorAdd(dlg, GENINFO_ID_WEATHER, text_Get("Weather", kWeather[i]), i);
  SelectValueOrNothing(dlg, GENINFO_ID_WEATHER, info.weather_type);

  plat_SelectorClear(dlg, GENINFO_ID_SUN);
  for (const SUN_SETTING& s : sun_All()) plat_SelectorAdd(dlg, GENINFO_ID_SUN, s.name, s.id);
  SelectValueOrNothing(dlg, GENINFO_ID_SUN, info.sunset);

  plat_SelectorClear(dlg, GENINFO_ID_CLASS);
  plat_EnableItem(dlg, GENINFO_ID_CLASS, 0);

  for (size_t k = 0; k < std::size(kEquipment); ++k) {
    const EQUIPMENT_BOX& b = kEquipment[k];
    FillList(dlg, b.id, "Weapons", b.entries);
    plat_SelectorSelectValue(dlg, b.id, (info.*b.loadout)[g_player_class]);
    st.shown_equipment[k] = SelectedValue(dlg, b.id);
  }
  FillList(dlg, GENINFO_ID_TEAMMATE_PRIMARY, "CHARACTERS", kTeammates);
  FillList(dlg, GENINFO_ID_TEAMMATE_SECONDARY, "CHARACTERS", kTeammates);
  SelectValueOrNothing(dlg, GENINFO_ID_TEAMMATE_PRIMARY, info.teammate_primary);
  SelectValueOrNothing(dlg, GENINFO_ID_TEAMMATE_SECONDARY, info.teammate_secondary);

  SetUnsigned(dlg, GENINFO_ID_WIND_SPEED, static_cast<uint32_t>(info.wind_speed));
  SetUnsigned(dlg, GENINFO_ID_WIND_DIRECTION, static_cast<uint32_t>(info.wind_direction));

  st.shown_fog_level = dlg_EditText(dlg, GENINFO_ID_FOG_LEVEL, kNumberChars);
  st.shown_wind_speed = dlg_EditText(dlg, GENINFO_ID_WIND_SPEED, kNumberChars);
  for (int k = 0; k < kKeptSelectorCount; ++k) {
    st.shown_index[k] = plat_SelectorIndex(dlg, kKeptSelectors[k]);
    st.chosen[k] = false;
  }
}

// ==== OK ====

// What the controls say, over the page's present values: the fields and bits the dialog does not
// show keep theirs.
INFO_EDIT GatherEdit(PLAT_WINDOW dlg, GENINFO_STATE& st) {
  INFO_EDIT edit = info_EditOf(st.page);

  dlg_StoreText(dlg, GENINFO_ID_NAME, GENINFO_TEXT_CHARS, edit.info.name, st.shown_name);
  dlg_StoreText(dlg, GENINFO_ID_DESIGNER, GENINFO_TEXT_CHARS, edit.info.designer,
                st.shown_designer);
  dlg_StoreText(dlg, GENINFO_ID_CNV_FILE, GENINFO_FILE_CHARS, edit.info.cnv_file, st.shown_cnv);
  dlg_StoreText(dlg, GENINFO_ID_TT_FILE, GENINFO_FILE_CHARS, edit.info.tt_file, st.shown_tt);

  const int terrain = SelectedValue(dlg, GENINFO_ID_TERRAIN);
  if (terrain >= 0 && terrain < static_cast<int>(st.terrains.size()))
    str_Copy(edit.info.terrain, st.terrains[terrain]);

  TakeKept(dlg, st, GENINFO_ID_ITEM_COLORS, edit.info.terrain_color);

  // Stored as signed bytes; no selection gives MIS_SUBGOAL_NONE.
  for (int k = 0; k < MIS_SUBGOALS; ++k) {
    TakeKept(dlg, st, GENINFO_ID_WIN_FIRST + k, edit.subgoals_win[k]);
    TakeKept(dlg, st, GENINFO_ID_LOSE_FIRST + k, edit.subgoals_lose[k]);
  }

  edit.info.arty = dlg_ReadInt(dlg, GENINFO_ID_ARTY, kNumberChars);

  // Bits 0 and 31 have no box: they keep their value.
  edit.info.visible_if &= 0x80000001u;
  for (int n = 1; n <= GENINFO_CAMP_VARS; ++n)
    if (plat_IsItemChecked(dlg, GENINFO_ID_CAMP_VAR_BASE + n)) edit.info.visible_if |= 1u << n;

  for (const ATTRIB_BOX& b : kAttribBoxes) {
    if (plat_IsItemChecked(dlg, b.id))
      edit.info.attrib |= b.bit;
    else
      edit.info.attrib &= ~b.bit;
  }

  edit.info.water_level = dlg_ReadInt(dlg, GENINFO_ID_WATER_LEVEL, kNumberChars);
  if (dlg_EditText(dlg, GENINFO_ID_FOG_LEVEL, kNumberChars) != st.shown_fog_level)
    edit.info.fog_level = dlg_ReadInt(dlg, GENINFO_ID_FOG_LEVEL, kNumberChars);
  const uint32_t red = static_cast<uint32_t>(dlg_ReadInt(dlg, GENINFO_ID_FOG_RED, kNumberChars));
  const uint32_t green =
      static_cast<uint32_t>(dlg_ReadInt(dlg, GENINFO_ID_FOG_GREEN, kNumberChars));
  const uint32_t blue = static_cast<uint32_t>(dlg_ReadInt(dlg, GENINFO_ID_FOG_BLUE, kNumberChars));
  // The top byte has no box: it keeps its value.
  edit.info.fog_color = (edit.info.fog_color & 0xFF000000u) | ((red & 255u) << 16) |
                        ((green & 255u) << 8) | (blue & 255u);

  // The weather number the chosen entry carries: the box sorts its entries by text, so its
  // position is the weather number only when the three texts happen to sort in that order.
  TakeKept(dlg, st, GENINFO_ID_WEATHER, edit.info.weather_type);
  TakeKept(dlg, st, GENINFO_ID_SUN, edit.info.sunset);

  // The boxes show one class's equipment: a box the user changed gives its choice to every
  // class; an unchanged box keeps each class's own equipment.
  for (size_t k = 0; k < std::size(kEquipment); ++k) {
    const EQUIPMENT_BOX& b = kEquipment[k];
    const int value = SelectedValue(dlg, b.id);
    if (value == st.shown_equipment[k]) continue;
    for (int& entry : edit.info.*b.loadout) entry = value;
  }
  TakeKept(dlg, st, GENINFO_ID_TEAMMATE_PRIMARY, edit.info.teammate_primary);
  TakeKept(dlg, st, GENINFO_ID_TEAMMATE_SECONDARY, edit.info.teammate_secondary);

  if (dlg_EditText(dlg, GENINFO_ID_WIND_SPEED, kNumberChars) != st.shown_wind_speed)
    edit.info.wind_speed = static_cast<int>(ReadUnsigned(dlg, GENINFO_ID_WIND_SPEED));
  edit.info.wind_direction = static_cast<int>(ReadUnsigned(dlg, GENINFO_ID_WIND_DIRECTION));
  return edit;
}

// False, after an error box, when a fog level or wind speed the user typed lies outside its
// range; a value left as shown is not tested.
bool TypedValuesFit(PLAT_WINDOW dlg, const GENINFO_STATE& st) {
  if (dlg_EditText(dlg, GENINFO_ID_FOG_LEVEL, kNumberChars) != st.shown_fog_level &&
      !dlg_CheckRange(dlg, GENINFO_ID_FOG_LEVEL, GENINFO_ID_FOG_LEVEL_OVERRIDE,
                      dlg_ReadInt(dlg, GENINFO_ID_FOG_LEVEL, kNumberChars), 0,
                      GENINFO_MAX_FOG_LEVEL))
    return false;
  return dlg_EditText(dlg, GENINFO_ID_WIND_SPEED, kNumberChars) == st.shown_wind_speed ||
         dlg_CheckRange(dlg, GENINFO_ID_WIND_SPEED, GENINFO_ID_WIND_LABEL,
                        ReadUnsigned(dlg, GENINFO_ID_WIND_SPEED), 0, GENINFO_MAX_WIND_SPEED);
}

// The page takes the edit as one step (loading another terrain) while the status window shows.
void OnOk(PLAT_WINDOW dlg, GENINFO_STATE& st) {
  if (!TypedValuesFit(dlg, st)) return;
  PLAT_WINDOW status = status_Open();
  char loading[256];
  fmt_Format(loading, text_Get(kSection, "LOADING..."), {""});
  status_SetText(status, loading);
  info_Apply(st.page, GatherEdit(dlg, st));
  status_Close(status);
  plat_EndDialog(dlg, PLAT_IDOK);
}

intptr_t GenInfoProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  GENINFO_STATE& st = *static_cast<GENINFO_STATE*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: OnInit(dlg, st); return 1;
    case PLAT_MSG_COMMAND:
      if (b == PLAT_NOTIFY_SELCHANGE && KeptSelector(static_cast<int>(a)) >= 0) {
        st.chosen[KeptSelector(static_cast<int>(a))] = true;
        return 1;
      }
      if (a == PLAT_ID_OK) {
        OnOk(dlg, st);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

int geninfo_Run(PLAT_WINDOW owner, PAGE_REF page) {
  GENINFO_STATE st{};
  st.page = page;
  return plat_DialogBox(owner, "GENERALINFO", GenInfoProc, &st);
}
